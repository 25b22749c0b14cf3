/*
 * Helpers for Unix-domain sockets: building an address from a path, and checking the other end of
 * a connected socket. peerRuns compares the user of that socket's process with this one, then
 * compares the executable that processExecutable reads from /proc with the expected one.
 */
#include "platform/unix_socket_linux.h"

#include "platform/handoff.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

QByteArray processExecutable(qint64 pid) {
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), target.size());
    // readlink adds no terminating zero and cuts long targets, so a result that fills the buffer
    // may be truncated and is refused.
    if (n <= 0 || n >= target.size()) return {};
    target.truncate(n);
    return target;
}

namespace unixsocket {

bool address(const QByteArray& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path needs one byte left for the terminating zero, so it must be shorter than sun_path.
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool peerRuns(int fd, const QByteArray& executable) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.pid <= 0) return false;
    if (cred.uid != ::geteuid()) return false;
    const QByteArray peer = processExecutable(cred.pid);
    return !peer.isEmpty() && peer == executable;
}

void closeQuietly(int fd) {
    // Keeps the errno of the failed call for the caller.
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

} // namespace unixsocket
} // namespace platform
