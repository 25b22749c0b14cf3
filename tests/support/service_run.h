#pragma once
// The real service program started from a test: no display, a private state folder, standard error kept for
// the test to read, and a clean end (SIGTERM) when the run goes away.

#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

namespace testsupport {

class ServiceRun {
public:
    // folder: the test's private folder (the state folder is made inside it).
    explicit ServiceRun(const QTemporaryDir& folder) : env_(QProcessEnvironment::systemEnvironment()) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NOTIFY_SOCKET", "WATCHDOG_USEC"})
            env_.remove(name);
        env_.insert("STATE_DIRECTORY", folder.filePath("state"));
        env_.insert("HOME", folder.filePath("home"));
        env_.insert("XDG_DATA_HOME", folder.filePath("data"));
        QDir(folder.path()).mkpath("state");
        process_.setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~ServiceRun() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }

    QProcessEnvironment& environment() { return env_; }

    bool start(const QStringList& arguments) {
        process_.setProcessEnvironment(env_);
        process_.start(ONDALINE_SERVICE, arguments);
        return process_.waitForStarted(10000);
    }
    // Everything written on standard error so far.
    QByteArray errors() {
        errors_ += process_.readAllStandardError();
        return errors_;
    }
    bool waitForLog(const QByteArray& text, int timeoutMs = 15000) {
        return waitUntil([&] { return errors().contains(text); }, timeoutMs);
    }
    // The status server's port, read from its "à l'écoute" line; 0 when it did not come.
    quint16 statusPort() {
        if (!waitForLog("http://127.0.0.1:")) return 0;
        const auto match = QRegularExpression("http://127\\.0\\.0\\.1:(\\d+)/").match(QString::fromUtf8(errors()));
        return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    }
    void signal(int number) { ::kill(pid(), number); }
    qint64 pid() const { return process_.processId(); }
    bool waitForEnd(int timeoutMs = 15000) {
        return waitUntil([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QProcess& process() { return process_; }

private:
    QProcessEnvironment env_;
    QProcess process_;
    QByteArray errors_;
};

} // namespace testsupport
