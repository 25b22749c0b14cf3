/*
 * Hands each accepted TCP connection to the server as a socket that stays within the limits:
 * arrivals beyond MaxConnections are dropped at once, and each kept socket carries an idle timer,
 * reset by traffic, and a lifetime timer that is never reset.
 */
#include "app/boundedtcpserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Closes socket after ms without its timer being started again.
QTimer* closeAfter(QTcpSocket* socket, int ms) {
    // The timer is a child of the socket, so it goes away with it and cannot fire on a deleted
    // socket.
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, &QTcpSocket::abort);
    timer->start(ms);
    return timer;
}

} // namespace

void BoundedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    // A descriptor the socket refuses, or a 33rd arrival while 32 are live, is aborted and never
    // counted.
    if (!socket->setSocketDescriptor(descriptor) || live_ >= MaxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++live_;
    // The count falls only when the socket object is destroyed, which follows from the deleteLater
    // on disconnect.
    connect(socket, &QObject::destroyed, this, [this] { --live_; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer* idle = closeAfter(socket, IdleMs);
    // Traffic either way restarts the full IdleMs wait.
    connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
    connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
    closeAfter(socket, LifetimeMs);
    addPendingConnection(socket);
}
