#pragma once
// A small HTTP server on the loopback address, run by the test's own event loop (the test must process
// events, as waitUntil does). Each request gets the answer set at the time it arrives: a status, a body,
// extra headers, a delay, or no answer at all (the connection stays open until the server goes). It counts
// the requests and the most connections it saw open at once, and keeps each request's head.

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

class LocalHttpServer : public QObject {
public:
    struct Answer {
        Answer(int status_ = 200, QByteArray body_ = {}, QByteArray contentType_ = "application/json",
               QByteArray extraHeaders_ = {}, int delayMs_ = 0, bool silent_ = false)
            : status(status_), body(std::move(body_)), contentType(std::move(contentType_)),
              extraHeaders(std::move(extraHeaders_)), delayMs(delayMs_), silent(silent_) {}
        int status;
        QByteArray body;
        QByteArray contentType;
        QByteArray extraHeaders; // each line ending with "\r\n"
        int delayMs;
        bool silent; // accepts and never answers
    };

    // port 0: any free port.
    explicit LocalHttpServer(quint16 port = 0) {
        server_.listen(QHostAddress::LocalHost, port);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                accept(socket);
        });
    }

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QByteArray url(const QByteArray& path = "/") const {
        return "http://127.0.0.1:" + QByteArray::number(port()) + path;
    }
    void setAnswer(const Answer& answer) { answer_ = answer; }
    int requests() const { return int(heads_.size()); }
    const QList<QByteArray>& heads() const { return heads_; }
    int mostOpenAtOnce() const { return mostOpen_; }

private:
    void accept(QTcpSocket* socket) {
        socket->setParent(this);
        // A client that gave up on a request has closed its end, but on a busy machine the close may still be
        // waiting behind this new connection: look at each open one first, so that only requests the client
        // still waits for count as open at once.
        for (QTcpSocket* other : QList<QTcpSocket*>(open_.cbegin(), open_.cend()))
            other->waitForDisconnected(0);
        open_.insert(socket);
        mostOpen_ = std::max(mostOpen_, int(open_.size()));
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            open_.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& received = pending_[socket];
            received += socket->readAll();
            const qsizetype end = received.indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool()) return;
            socket->setProperty("answered", true);
            heads_.append(received.left(end));
            answerLater(socket, answer_);
        });
    }

    void answerLater(QTcpSocket* socket, const Answer& answer) {
        if (answer.silent) return;
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(answer.delayMs, this, [guarded, answer] {
            if (!guarded) return;
            guarded->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\nContent-Type: " +
                           answer.contentType + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                           "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n");
            guarded->write(answer.body);
            guarded->disconnectFromHost();
        });
    }

    QTcpServer server_;
    Answer answer_;
    QList<QByteArray> heads_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QSet<QTcpSocket*> open_;
    int mostOpen_ = 0;
};

} // namespace testsupport
