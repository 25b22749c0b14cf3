#include "platform/text_file.h"

#include "platform/posix_retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

FileKind fileKind(const QByteArray& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0) return FileKind::Missing;
    if (S_ISDIR(info.st_mode)) return FileKind::Folder;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool readChunks(const QByteArray& path, qsizetype chunkSize, const std::function<bool(QByteArrayView)>& consume) {
    if (path.isEmpty() || chunkSize < 1) return false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The kind is checked on the
    // open descriptor, so a file swapped for a FIFO between two calls is still never read.
    const int fd =
        retryOnInterrupt([&] { return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(chunkSize));
    for (;;) {
        const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buffer.data(), buffer.size()); });
        if (n <= 0 || !consume(QByteArrayView(buffer.data(), n))) break;
    }
    ::close(fd);
    return true;
}

} // namespace platform
