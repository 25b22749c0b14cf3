/*
 * Serves the service status over HTTP. Listen creates a BoundedTcpServer and binds it, and each
 * request then passes through handleRequest. That method filters the method and path, checks
 * access and writes the answer from the ServiceStatus it holds by reference. Anything it declines
 * goes to missingHandler, which answers 404.
 */
#include "app/statusserver.h"

#include "app/boundedtcpserver.h"
#include "app/servicestatus.h"
#include "app/statusaccess.h"
#include "app/statuspage.h"
#include "core/cp1252.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>

using Status = QHttpServerResponder::StatusCode;

StatusServer::StatusServer(const ServiceStatus& status, QByteArray token, std::function<void()> resend, QObject* parent)
    : QAbstractHttpServer(parent), status_(status), token_(std::move(token)), resend_(std::move(resend)) {}

bool StatusServer::Listen(const ListenAddress& address) {
    const QByteArray where = address.host.toString().toLatin1() + ':' + QByteArray::number(address.port);
    // The token check comes before any socket is opened, so a refused address leaves tcp_ null and
    // port() at 0.
    if (!address.loopback() && token_.isEmpty()) {
        error_ = "Serveur d'\xE9tat refus\xE9 sur " + where +
                 " : une adresse joignable depuis le r\xE9seau demande un \xAB Jeton \xBB";
        return false;
    }
    tcp_ = new BoundedTcpServer(this);
    if (!tcp_->listen(address.host, address.port)) {
        error_ = "Serveur d'\xE9tat impossible sur " + where + " : " + cp1252::fromUnicode(tcp_->errorString());
        // Clearing tcp_ keeps port() at 0 after a failure.
        delete tcp_;
        tcp_ = nullptr;
        return false;
    }
    // Binding only after a successful listen hands the server's connections to handleRequest.
    bind(tcp_);
    return true;
}

quint16 StatusServer::port() const {
    // 0 until Listen has succeeded.
    return tcp_ ? tcp_->serverPort() : 0;
}

bool StatusServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool resend = path == QLatin1String("/api/resend");
    // Only POST /api/resend passes this test among POSTs: GET /api/resend gives resend=true and
    // post=false, and POST / gives false and true, so both are declined and reach missingHandler.
    if (resend != post) return false; // a GET of the resend, or a POST elsewhere: not found
    if (path != QLatin1String("/") && path != QLatin1String("/api/status") && path != QLatin1String("/metrics") &&
        !resend)
        return false;
    QHttpServerResponder responder = makeResponder(request, socket);
    // The Authorization header goes to the check with the token, and the resend flag tells it this
    // request acts rather than reads.
    if (checkStatusAccess(request.value("Authorization"), token_, resend) != StatusAccess::Granted) {
        // Both a Bearer and a Basic challenge are offered, so a browser can prompt for the
        // credentials.
        responder.write(QByteArray("Jeton absent ou incorrect.\n"),
                        {{"Content-Type", "text/plain; charset=utf-8"},
                         {"WWW-Authenticate", "Bearer realm=\"ondaline\""},
                         {"WWW-Authenticate", "Basic realm=\"ondaline\", charset=\"UTF-8\""}},
                        Status::Unauthorized);
        return true;
    }
    if (resend) {
        // The resend runs before the 204 is written, so the answer follows the action.
        resend_();
        responder.write(Status::NoContent);
    } else if (path == QLatin1String("/api/status")) {
        responder.write(QJsonDocument(status_.Json()).toJson(QJsonDocument::Compact),
                        {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}});
    } else if (path == QLatin1String("/metrics")) {
        responder.write(status_.Metrics(), "text/plain; version=0.0.4; charset=utf-8");
    } else {
        // default-src 'self' keeps the page's fetch to this server while its inline script and
        // style may still run.
        responder.write(StatusPage(), {{"Content-Type", "text/html; charset=utf-8"},
                                       {"Content-Security-Policy", "default-src 'self'; script-src 'unsafe-inline'; "
                                                                   "style-src 'unsafe-inline'"}});
    }
    return true;
}

void StatusServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QByteArray("Introuvable.\n"), "text/plain; charset=utf-8", Status::NotFound);
}
