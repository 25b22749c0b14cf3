#pragma once
// File helpers for tests that work on real files: byte-exact writes through the system calls (paths are
// file-system bytes, never re-encoded), and counts of the process's threads and descriptors for leak checks.

#include <QByteArray>
#include <QDir>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// Writes data at the given open flags (O_TRUNC to replace, O_APPEND to append, neither to overwrite in place).
inline bool writeBytes(const QByteArray& path, const QByteArray& data, int flags = O_TRUNC) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, data.constData(), static_cast<size_t>(data.size())) == data.size();
    return ::close(fd) == 0 && written;
}

inline bool appendBytes(const QByteArray& path, const QByteArray& data) {
    return writeBytes(path, data, O_APPEND);
}

inline int countEntries(const char* folder) {
    return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// Threads of this process.
inline int threadCount() {
    return countEntries("/proc/self/task");
}

// Open descriptors of this process (the one used to list them is counted in every call alike).
inline int descriptorCount() {
    return countEntries("/proc/self/fd");
}

} // namespace testsupport
