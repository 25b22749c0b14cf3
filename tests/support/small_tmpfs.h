#pragma once
// A small tmpfs mounted for one test, to make a full disk real: fill() takes every free byte, release()
// gives them back. Mounting needs root (or the right to mount); tests skip with mountError() otherwise.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class SmallTmpfs {
public:
    // Mounted on a temporary folder of its own, or on mountPoint (an existing folder) when given.
    explicit SmallTmpfs(const QByteArray& size = "256k", const QByteArray& mountPoint = {}) {
        if (mountPoint.isEmpty() && !dir_.isValid()) return;
        path_ = mountPoint.isEmpty() ? QFile::encodeName(dir_.path()) : mountPoint;
        const QByteArray options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", path_.constData(), "tmpfs", 0, options.constData()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }
    QByteArray mountError() const { return "cannot mount a tmpfs here: " + error_; }
    QByteArray path() const { return path_; }

    // Writes a filler file until the disk refuses, then gives back leave bytes (so that a larger write goes
    // in part before it fails); true when the disk was full.
    bool fill(off_t leave = 0) {
        const int fd = ::open(filler().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'f');
        ssize_t n = 0;
        while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        // Single bytes too: a partly used last block would let a small write through.
        while (full && ::write(fd, "f", 1) == 1) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        if (leave > 0 && size > leave && ::ftruncate(fd, size - leave) != 0) {
            ::close(fd);
            return false;
        }
        ::close(fd);
        return full;
    }
    void release() { ::unlink(filler().constData()); }

private:
    QByteArray filler() const { return path_ + "/.filler"; }

    QTemporaryDir dir_;
    QByteArray path_;
    QByteArray error_;
    bool mounted_ = false;
};

} // namespace testsupport
