#pragma once
// Instance hand-off: how a second start passes its request ("OK" or "UNINSTALL") to the running instance of
// the same executable.
//
// Each running instance listens on one local socket, <folder>/<pid>.sock, in a folder closed to other users.
// A starting process looks for the endpoint whose listening process runs the same executable as itself
// (learnt from the kernel's peer credentials, never from anything the peer says), writes its text, and
// waits until the receiver has handled it and closed the connection. The receiver applies the same check
// to the process that connects and ignores any other.

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace platform {

// Full path of the executable of a process (/proc/<pid>/exe); empty when it cannot be read.
QByteArray processExecutable(qint64 pid);

// A connection to the endpoint of a running instance.
class HandoffSender {
public:
    explicit HandoffSender(int fd) : fd_(fd) {}
    ~HandoffSender();
    HandoffSender(const HandoffSender&) = delete;
    HandoffSender& operator=(const HandoffSender&) = delete;

    // Writes text, then blocks until the receiver has handled it and closed the connection (or has died).
    void send(const QByteArray& text);

private:
    int fd_;
};

// Looks in folder for an endpoint served by a process of this user running executable. Endpoints whose
// listener is gone are removed on the way. Each connection attempt gives up after connectTimeoutMs.
std::unique_ptr<HandoffSender> findInstance(const QByteArray& folder, const QByteArray& executable,
                                            int connectTimeoutMs = 1000);

// The receiving side, served by socket notifiers on the thread that created it. Reads never block: a peer
// that connects and stays silent is dropped after readTimeoutMs without delaying anyone else.
class HandoffEndpoint : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QByteArray& text)>;

    // Creates folder (mode 0700) if needed and listens in it; null when that is not possible.
    // executable: this process's executable, which senders must run too.
    static std::unique_ptr<HandoffEndpoint> create(const QByteArray& folder, const QByteArray& executable,
                                                   int readTimeoutMs = 5000);
    ~HandoffEndpoint() override;

    // Starts serving: connections made before this wait in the listen queue. The handler runs on this
    // thread and may open dialogs; the sender is released when it returns.
    void setHandler(Handler handler);

    const QByteArray& path() const { return path_; }

private:
    struct Connection;
    HandoffEndpoint(int fd, QByteArray path, QByteArray executable, int readTimeoutMs);
    void acceptPending();
    void readFrom(int fd);
    void drop(int fd);

    int fd_;
    QByteArray path_;
    QByteArray executable_;
    int readTimeoutMs_;
    Handler handler_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, std::unique_ptr<Connection>> connections_;
};

} // namespace platform
