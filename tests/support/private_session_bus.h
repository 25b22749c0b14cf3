#pragma once
// A session bus of the test's own: a dbus-daemon started on a socket in a temporary folder, ended with the
// object. available() is false (with the reason in why()) when dbus-daemon is not installed.

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace testsupport {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) {
            why_ = "dbus-daemon is not installed";
            return;
        }
        address_ = "unix:path=" + dir_.filePath("bus");
        process_.start(daemon, {"--session", "--nofork", "--nopidfile", "--address=" + address_});
        if (!process_.waitForStarted(10000)) {
            why_ = "dbus-daemon did not start";
            return;
        }
        // The bus is ready once a client can connect to it.
        for (int attempt = 0; attempt < 200 && !ready(); ++attempt)
            process_.waitForFinished(25);
        if (!ready()) why_ = "dbus-daemon did not open its socket";
    }
    ~PrivateSessionBus() {
        process_.kill();
        process_.waitForFinished(10000);
    }

    bool available() const { return why_.isEmpty(); }
    const QString& why() const { return why_; }
    const QString& address() const { return address_; }
    // A new connection of the test's own to the bus.
    QDBusConnection connect() const {
        return QDBusConnection::connectToBus(address_, QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

private:
    bool ready() const {
        if (process_.state() != QProcess::Running) return false;
        const QString name = "probe-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const bool connected = QDBusConnection::connectToBus(address_, name).isConnected();
        QDBusConnection::disconnectFromBus(name);
        return connected;
    }

    QTemporaryDir dir_;
    QProcess process_;
    QString address_;
    QString why_;
};

} // namespace testsupport
