#include "platform/handoff.h"
#include "platform/unix_socket_linux.h"

#include <QDir>

#include <cerrno>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {

namespace {

enum class Attempt { Connected, NoListener, Failed };

// A blocking connect bounded by SO_SNDTIMEO, which Linux applies to connect on local sockets: a listener
// whose queue is full (a hung instance) cannot hold this start for long.
Attempt connectTo(int fd, const QByteArray& path, int timeoutMs) {
    sockaddr_un addr{};
    if (!unixsocket::address(path, addr)) return Attempt::Failed;
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Attempt::Connected;
    return errno == ECONNREFUSED ? Attempt::NoListener : Attempt::Failed;
}

QList<QByteArray> endpointFiles(const QByteArray& folder) {
    QList<QByteArray> files;
    const QStringList names = QDir(QFile::decodeName(folder)).entryList({"*.sock"}, QDir::System | QDir::Files);
    for (const QString& name : names)
        files.append(folder + '/' + QFile::encodeName(name));
    return files;
}

} // namespace

HandoffSender::~HandoffSender() {
    ::close(fd_);
}

void HandoffSender::send(const QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd_, text.constData() + done, size_t(text.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += n;
    }
    ::shutdown(fd_, SHUT_WR);
    // The receiver closes the connection once its handling is over, dialogs included.
    char sink[64];
    for (;;) {
        const ssize_t n = ::read(fd_, sink, sizeof sink);
        if (n == 0 || (n < 0 && errno != EINTR)) return;
    }
}

std::unique_ptr<HandoffSender> findInstance(const QByteArray& folder, const QByteArray& executable,
                                            int connectTimeoutMs) {
    for (const QByteArray& path : endpointFiles(folder)) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        const Attempt attempt = connectTo(fd, path, connectTimeoutMs);
        if (attempt == Attempt::Connected && unixsocket::peerRuns(fd, executable))
            return std::make_unique<HandoffSender>(fd);
        ::close(fd);
        // Endpoint files only get their final name once listening, so a refused connection means the
        // instance that made it is gone (killed without cleaning up).
        if (attempt == Attempt::NoListener) ::unlink(path.constData());
    }
    return nullptr;
}

} // namespace platform
