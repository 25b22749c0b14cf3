#pragma once
// Debian's Chromium without a display, driven over its DevTools protocol: open a page, evaluate script in it,
// take a screenshot. For tests of pages the program serves.

#include "support/http_get.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSocket>

namespace testsupport {

class HeadlessChromium {
public:
    static QString executable() { return QStandardPaths::findExecutable("chromium"); }

    ~HeadlessChromium() {
        socket_.close();
        process_.kill();
        process_.waitForFinished(10000);
    }

    // Starts the browser on url and connects to its page; false when either fails.
    bool open(const QString& url) {
        process_.start(executable(),
                       {"--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--window-size=900,700",
                        "--user-data-dir=" + profile_.path(), "--remote-debugging-port=0", url});
        QString devtools;
        const QRegularExpression listening("DevTools listening on ws://127\\.0\\.0\\.1:(\\d+)/");
        waitUntil(
            [&] {
                errors_ += process_.readAllStandardError();
                const auto match = listening.match(QString::fromUtf8(errors_));
                if (match.hasMatch()) devtools = "http://127.0.0.1:" + match.captured(1);
                return !devtools.isEmpty() || process_.state() == QProcess::NotRunning;
            },
            30000);
        if (devtools.isEmpty()) return false;
        QString page;
        waitUntil(
            [&] {
                for (const QJsonValue target :
                     QJsonDocument::fromJson(httpRequest("GET", devtools + "/json/list").body).array())
                    if (target["type"] == "page") page = target["webSocketDebuggerUrl"].toString();
                return !page.isEmpty();
            },
            30000);
        if (page.isEmpty()) return false;
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& message) {
            const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
            if (answer.contains("id")) answers_[answer["id"].toInt()] = answer["result"].toObject();
        });
        socket_.open(QUrl(page));
        return waitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 30000);
    }

    // The value of a script expression in the page (null when it did not come).
    QJsonValue evaluate(const QString& expression) {
        return call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}})["result"]
            .toObject()["value"];
    }

    // A PNG of the page as it shows now.
    QByteArray screenshot() {
        return QByteArray::fromBase64(
            call("Page.captureScreenshot", {{"format", "png"}})["data"].toString().toLatin1());
    }

private:
    QJsonObject call(const QString& method, const QJsonObject& params) {
        const int id = ++lastId_;
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                                  .toJson(QJsonDocument::Compact)));
        waitUntil([&] { return answers_.contains(id); }, 30000);
        return answers_.take(id);
    }

    QTemporaryDir profile_;
    QProcess process_;
    QByteArray errors_;
    QWebSocket socket_;
    QHash<int, QJsonObject> answers_;
    int lastId_ = 0;
};

} // namespace testsupport
