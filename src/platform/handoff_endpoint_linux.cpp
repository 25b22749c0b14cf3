#include "platform/handoff.h"
#include "platform/runtime_folder.h"
#include "platform/unix_socket_linux.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The texts are short words; anything longer is not a hand-off and is dropped unread.
constexpr qsizetype maxText = 256;

// Binds under a temporary name and renames once listening, so that a file with the final name always
// belongs to a socket that has listened: senders may then remove files whose connection is refused.
int listenAt(const QByteArray& path, const QByteArray& temporary) {
    sockaddr_un addr{};
    // Both names must fit; the address bound is the temporary one.
    if (!unixsocket::address(path, addr) || !unixsocket::address(temporary, addr)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    ::unlink(temporary.constData()); // left by an earlier process that had the same pid
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::rename(temporary.constData(), path.constData()) != 0) {
        unixsocket::closeQuietly(fd);
        ::unlink(temporary.constData());
        return -1;
    }
    return fd;
}

} // namespace

struct HandoffEndpoint::Connection {
    QSocketNotifier* notifier = nullptr;
    QTimer* timer = nullptr;
    QByteArray text;
    ~Connection() {
        delete notifier;
        delete timer;
    }
};

std::unique_ptr<HandoffEndpoint> HandoffEndpoint::create(const QByteArray& folder, const QByteArray& executable,
                                                         int readTimeoutMs) {
    if (!ensurePrivateFolder(folder)) return nullptr;
    const QByteArray base = folder + '/' + QByteArray::number(::getpid());
    const int fd = listenAt(base + ".sock", base + ".tmp");
    if (fd < 0) return nullptr;
    return std::unique_ptr<HandoffEndpoint>(new HandoffEndpoint(fd, base + ".sock", executable, readTimeoutMs));
}

HandoffEndpoint::HandoffEndpoint(int fd, QByteArray path, QByteArray executable, int readTimeoutMs)
    : fd_(fd), path_(std::move(path)), executable_(std::move(executable)), readTimeoutMs_(readTimeoutMs) {}

HandoffEndpoint::~HandoffEndpoint() {
    for (auto& [fd, connection] : connections_) {
        connection.reset(); // its notifier goes before the descriptor
        ::close(fd);
    }
    delete notifier_;
    ::close(fd_);
    ::unlink(path_.constData());
}

void HandoffEndpoint::setHandler(Handler handler) {
    handler_ = std::move(handler);
    if (!notifier_) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        connect(notifier_, &QSocketNotifier::activated, this, &HandoffEndpoint::acceptPending);
    }
    // Connections already queued before serving started do not raise the notifier again by themselves.
    QTimer::singleShot(0, this, &HandoffEndpoint::acceptPending);
}

void HandoffEndpoint::acceptPending() {
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // EAGAIN: queue empty; anything else: try again on the next notification
        }
        if (!unixsocket::peerRuns(fd, executable_)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(connection->notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        connection->timer = new QTimer;
        connection->timer->setSingleShot(true);
        connect(connection->timer, &QTimer::timeout, this, [this, fd] { drop(fd); });
        connection->timer->start(readTimeoutMs_);
        connections_[fd] = std::move(connection);
    }
}

void HandoffEndpoint::readFrom(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    Connection& connection = *it->second;
    char buffer[maxText + 1];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n < 0 || connection.text.size() + n > maxText) return drop(fd);
        if (n > 0) {
            connection.text.append(buffer, n);
            continue;
        }
        // End of the text: handle it, then release the sender by closing.
        connection.notifier->setEnabled(false);
        connection.timer->stop();
        const QByteArray text = connection.text;
        if (handler_) handler_(text);
        return drop(fd);
    }
}

void HandoffEndpoint::drop(int fd) {
    if (connections_.erase(fd) > 0) ::close(fd);
}

} // namespace platform
