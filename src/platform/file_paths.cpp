#include "platform/file_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {

QByteArray canonicalPath(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return {};
    // realpath with a null buffer allocates the result, so paths longer than PATH_MAX are not cut.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr), &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

bool isDirectory(const QByteArray& path) {
    struct stat info {};
    return !path.contains('\0') && stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QByteArray executablePath() {
    QByteArray buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), size_t(buffer.size()));
        if (n < 0) return {};
        if (n < buffer.size()) return buffer.left(n);
        buffer.resize(buffer.size() * 2); // the link was cut: try again with more room
    }
}

} // namespace platform
