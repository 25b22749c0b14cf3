#pragma once
// A real Icecast server (Debian's icecast2) for tests: its own configuration, logs and port in a temporary
// folder, listening on the loopback address only. A source client of the test's own feeds a mount with
// MPEG-shaped filler (the server relays bytes, it does not decode them), and the test changes the mount's
// title through the server's admin interface, as a playout host does. available() is false (with why())
// when icecast2 is not installed.

#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <unistd.h>

namespace testsupport {

class IcecastServer {
public:
    static constexpr int kDeadlineMs = 20000;
    static constexpr const char* kPassword = "hackme-test";

    IcecastServer() {
        program_ = QStandardPaths::findExecutable("icecast2");
        if (program_.isEmpty()) {
            why_ = "icecast2 is not installed";
            return;
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        writeConfiguration();
    }
    ~IcecastServer() {
        stopSource();
        stop();
    }

    bool available() const { return why_.isEmpty(); }
    const QString& why() const { return why_; }
    quint16 port() const { return port_; }
    QByteArray address() const { return "http://127.0.0.1:" + QByteArray::number(port_); }

    // Starts the server and waits until it answers its status page.
    bool start() {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program_, {"-c", dir_.filePath("icecast.xml")});
        if (!process_.waitForStarted(kDeadlineMs)) return false;
        return waitUntil([&] { return !get("/status-json.xsl").isEmpty(); }, kDeadlineMs);
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }
    // What the server said: its output and its error log.
    QByteArray output() {
        QFile log(dir_.filePath("log/error.log"));
        return process_.readAll() + (log.open(QIODevice::ReadOnly) ? log.readAll().right(4000) : QByteArray());
    }

    // Connects a source to mount and keeps feeding it; true once the server lists the mount.
    bool startSource(const QByteArray& mount) {
        stopSource();
        source_ = std::make_unique<QTcpSocket>();
        source_->connectToHost(QHostAddress::LocalHost, port_);
        if (!source_->waitForConnected(kDeadlineMs)) return false;
        source_->write("PUT " + mount + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
                       QByteArray("source:" + QByteArray(kPassword)).toBase64() +
                       "\r\nContent-Type: audio/mpeg\r\nIce-Public: 0\r\nIce-Name: test\r\n\r\n");
        feeder_.setInterval(50);
        QObject::connect(&feeder_, &QTimer::timeout, [this] {
            if (source_ && source_->state() == QTcpSocket::ConnectedState) source_->write(QByteArray(2048, '\0'));
        });
        feeder_.start();
        return waitUntil([&] { return get("/status-json.xsl").contains("\"listenurl\""); }, kDeadlineMs);
    }
    void stopSource() {
        feeder_.stop();
        if (source_) source_->abort();
        source_.reset();
    }

    // Sets the title of mount's stream through the admin interface; true when the server accepted it.
    bool setTitle(const QByteArray& mount, const QString& title) {
        QUrlQuery query;
        query.addQueryItem("mount", mount);
        query.addQueryItem("mode", "updinfo");
        query.addQueryItem("song", title);
        // Without it the server takes the song for Latin-1 and encodes it to UTF-8 a second time.
        query.addQueryItem("charset", "UTF-8");
        QUrl url(QString::fromLatin1(address()) + "/admin/metadata");
        url.setQuery(query);
        return get(url, "admin:" + QByteArray(kPassword)).contains("<return>1</return>");
    }

    // A page of the server ("" when it does not answer).
    QByteArray get(const QByteArray& path) { return get(QUrl(QString::fromLatin1(address() + path)), {}); }

private:
    QByteArray get(const QUrl& url, const QByteArray& credentials) {
        QNetworkRequest request(url);
        request.setTransferTimeout(5000);
        if (!credentials.isEmpty()) request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
        std::unique_ptr<QNetworkReply> reply(network_.get(request));
        waitUntil([&] { return reply->isFinished(); }, kDeadlineMs);
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

    void writeConfiguration() {
        const QString logs = dir_.filePath("log");
        QDir().mkpath(logs);
        // Run as root (as CI does), the server drops to its own account: it must reach its files.
        QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ExeOther | QFile::ReadOther);
        QFile::setPermissions(logs, QFileDevice::Permissions(0x7777));
        const QByteArray owner = geteuid() == 0 ? "<changeowner><user>icecast2</user><group>icecast</group>"
                                                  "</changeowner>"
                                                : "";
        QFile file(dir_.filePath("icecast.xml"));
        file.open(QIODevice::WriteOnly);
        file.write("<icecast><location>test</location><admin>test@localhost</admin>"
                   "<limits><clients>20</clients><sources>4</sources><source-timeout>10</source-timeout></limits>"
                   "<authentication><source-password>" +
                   QByteArray(kPassword) + "</source-password><admin-user>admin</admin-user><admin-password>" +
                   QByteArray(kPassword) +
                   "</admin-password></authentication><hostname>127.0.0.1</hostname>"
                   "<listen-socket><port>" +
                   QByteArray::number(port_) +
                   "</port><bind-address>127.0.0.1</bind-address></listen-socket>"
                   "<fileserve>1</fileserve><paths><basedir>/usr/share/icecast2</basedir><logdir>" +
                   QFile::encodeName(logs) +
                   "</logdir><webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin"
                   "</adminroot></paths><logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog>"
                   "<loglevel>3</loglevel></logging><security><chroot>0</chroot>" +
                   owner + "</security></icecast>\n");
    }

    QTemporaryDir dir_;
    QString program_;
    QString why_;
    quint16 port_ = 0;
    QProcess process_;
    QNetworkAccessManager network_;
    std::unique_ptr<QTcpSocket> source_;
    QTimer feeder_;
};

} // namespace testsupport
