#pragma once
// One HTTP request from a test to a local server, waited for with the usual deadline.

#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace testsupport {

struct HttpAnswer {
    int status = 0; // 0: no answer
    QByteArray body;
    QList<QByteArray> authenticate; // the WWW-Authenticate headers
};

// method "GET" or "POST"; authorization: the Authorization header, none when empty.
inline HttpAnswer httpRequest(const QByteArray& method, const QString& url, const QByteArray& authorization = {}) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    if (!authorization.isEmpty()) request.setRawHeader("Authorization", authorization);
    QNetworkReply* reply = network.sendCustomRequest(request, method, QByteArray());
    waitUntil([&] { return reply->isFinished(); }, 15000);
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) == 0) answer.authenticate.append(value);
    reply->deleteLater();
    return answer;
}

} // namespace testsupport
