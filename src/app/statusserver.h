#pragma once
// The status server over HTTP: "/" a small French page that follows the status by itself, "/api/status"
// its JSON, "/metrics" the Prometheus text, "POST /api/resend" the title sent again. Every request passes
// checkStatusAccess first; a refused one gets 401 and does nothing. It runs on the engine's thread: every
// answer is built from the status model at once, and the connections are bounded (BoundedTcpServer).

#include "app/listenaddress.h"

#include <QAbstractHttpServer>
#include <QByteArray>

#include <functional>

class BoundedTcpServer;
class ServiceStatus;

class StatusServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    // status must outlive the server; resend is run by an accepted POST /api/resend.
    StatusServer(const ServiceStatus& status, QByteArray token, std::function<void()> resend,
                 QObject* parent = nullptr);

    // Starts listening; false with error() set (in French, Windows-1252) when the address cannot be had, or
    // when it is reachable from the network and no token is set.
    bool Listen(const ListenAddress& address);
    const QByteArray& error() const { return error_; }
    // The port listened on (the one chosen when 0 was asked).
    quint16 port() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    const ServiceStatus& status_;
    QByteArray token_;
    std::function<void()> resend_;
    BoundedTcpServer* tcp_ = nullptr;
    QByteArray error_;
};
