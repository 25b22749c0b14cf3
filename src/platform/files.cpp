/*
 * File operations on raw byte paths that retry interrupted system calls and close every descriptor
 * through the Descriptor owner. readWholeFile reads regular files only. replaceFile writes a
 * temporary sibling, copies the old mode and owner, syncs it, renames it over the target and syncs
 * the folder. appendToFile cuts a partial append back off. Paths holding a NUL byte are refused,
 * because the system would see a shorter path.
 */
#include "platform/files.h"

#include "platform/file_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

template <typename Call> auto retryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        // Only a failure with EINTR repeats the call. Any other result, success or error, is
        // returned with errno as the call left it.
        if (result >= 0 || errno != EINTR) return result;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { closeNow(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor is marked closed before it is closed, so the destructor never closes it
    // twice. An already closed descriptor counts as success.
    bool closeNow() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = retryOnInterrupt([&] { return ::write(fd, data, size_t(left)); });
        // A write of zero bytes also counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        data += n;
        left -= n;
    }
    return true;
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "name" gives ".", "/name" gives "/", and "/a/b" gives "/a".
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// A new, exclusive file beside target. Created with mode 0666 so that the umask applies as for any new file.
Descriptor createSibling(const QByteArray& target, QByteArray& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id and a counter shared by all threads keep names apart, as in
        // "x.tmp-4321-0". Only EEXIST leads to another attempt, with at most 100 attempts.
        name = target + ".tmp-" + QByteArray::number(qint64(getpid())) + "-" + QByteArray::number(counter++);
        const int fd =
            retryOnInterrupt([&] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
    }
    return Descriptor(-1);
}

void syncFolder(const QByteArray& folder) {
    // Makes the rename itself durable; best effort, some file systems refuse it.
    Descriptor dir(retryOnInterrupt([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.valid()) ::fsync(dir.get());
}

} // namespace

FileContents readWholeFile(const QByteArray& path) {
    FileContents result;
    if (path.isEmpty() || path.contains('\0')) return result;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    Descriptor fd(retryOnInterrupt([&] { return ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
    struct stat info {};
    if (!fd.valid()) {
        // A missing file or a missing folder on its path counts as Missing. Any other failure,
        // such as denied access, counts as Failed.
        result.status =
            (errno == ENOENT || errno == ENOTDIR) ? FileContents::Status::Missing : FileContents::Status::Failed;
        return result;
    }
    result.status = FileContents::Status::Failed;
    // Only a regular file: a folder, a pipe or a device is no settings file (and a pipe could block).
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = retryOnInterrupt([&] { return ::read(fd.get(), buffer, sizeof buffer); });
        if (n < 0) return result;
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    result.status = FileContents::Status::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool replaceFile(const QByteArray& path, const QByteArray& bytes) {
    if (path.isEmpty() || path.contains('\0')) return false;
    const QByteArray& target = path;
    struct stat existing {};
    // lstat is used, so a symbolic link is seen as a link and not as its target.
    const bool exists = lstat(target.constData(), &existing) == 0;
    // A link (it would be replaced, or followed by a careless reader), a folder or a device: not ours to write.
    // A read-only file stays as it is, as it would with an in-place write.
    if (exists && (!S_ISREG(existing.st_mode) || access(target.constData(), W_OK) != 0)) return false;

    QByteArray temporary;
    Descriptor fd = createSibling(target, temporary);
    if (!fd.valid()) return false;
    bool ok = true;
    if (exists) {
        // The replacement keeps the old permissions. A new file keeps the 0666 from createSibling,
        // reduced by the umask.
        ok = fchmod(fd.get(), existing.st_mode & 07777) == 0;
        [[maybe_unused]] const int owned = fchown(fd.get(), existing.st_uid, existing.st_gid); // only root can
    }
    ok = ok && writeAll(fd.get(), bytes) && fsync(fd.get()) == 0;
    // closeNow runs even after a failed write, so the descriptor is released before the unlink.
    ok = fd.closeNow() && ok;
    // rename puts the new content in place in one step, so a reader sees either the old file or
    // the new one.
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

bool appendToFile(const QByteArray& path, QByteArrayView bytes) {
    if (path.isEmpty() || path.contains('\0')) return false;
    Descriptor fd(retryOnInterrupt([&] {
        return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    }));
    struct stat info {};
    if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (writeAll(fd.get(), bytes)) return fd.closeNow();
    // A part may have gone in before the disk filled up: cut it off so the next append starts a clean line.
    [[maybe_unused]] const int cut = ftruncate(fd.get(), info.st_size);
    return false;
}

QByteArray createUniqueFile(const QByteArray& folder, const QByteArray& prefix, const QByteArray& suffix,
                            const QByteArray& bytes) {
    if (folder.contains('\0') || prefix.contains('/') || suffix.contains('/')) return {};
    QByteArray name = folder;
    if (!name.endsWith('/')) name.append('/');
    name += prefix + "XXXXXX" + suffix;
    // mkostemps replaces the six X characters in name in place, leaves the last suffix.size()
    // bytes untouched and creates the file exclusively.
    Descriptor fd(retryOnInterrupt([&] { return ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC); }));
    if (!fd.valid()) return {};
    const bool ok = writeAll(fd.get(), bytes) && fd.closeNow();
    if (!ok) {
        ::unlink(name.constData());
        return {};
    }
    return name;
}

bool pathExists(const QByteArray& path) {
    struct stat info {};
    // lstat is used, so a dangling symbolic link still counts as existing.
    return !path.contains('\0') && lstat(path.constData(), &info) == 0;
}

bool removeFile(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return false;
    // A file that is already missing counts as removed.
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

bool removeEmptyFolder(const QByteArray& path) {
    // rmdir fails on a folder that still holds entries, so only an empty folder is removed.
    return !path.isEmpty() && !path.contains('\0') && ::rmdir(path.constData()) == 0;
}

bool makeFolders(const QByteArray& folder) {
    if (folder.isEmpty() || folder.contains('\0')) return false;
    if (isDirectory(folder)) return true;
    QByteArray trimmed = folder;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const QByteArray parent = folderOf(trimmed);
    // The parents are made first: "a/b/" is trimmed to "a/b", then "a" is made. The walk ends at
    // "." or "/", which already exist. A failed mkdir still counts as success when the folder
    // exists by then.
    if (parent != trimmed && !makeFolders(parent)) return false;
    return ::mkdir(trimmed.constData(), 0777) == 0 || isDirectory(trimmed);
}

} // namespace platform
