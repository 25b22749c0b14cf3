#pragma once
// The real program started from a test, offscreen, with every user folder private to the test, a settings
// file written beforehand, its trace file, and extra variables (the fake machine's port roots). Stopping it
// kills it, as a lost session would: nothing more is written or sent afterwards.

#include "app/dossier_donnees.h"
#include "support/env_guard.h"
#include "support/program_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class RealProgram {
public:
    static constexpr int kDeadlineMs = 20000;

    RealProgram() {
        for (const char* sub : {"config", "run", "data", "home"})
            QDir(dir_.path()).mkdir(sub);
        QFile::setPermissions(dir_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env_.set("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        const QByteArray program = ONDALINE_PROGRAM;
        settingsPath_ = CheminReglages(CalculerDossierDonnees(DossierDe(program)), program);
        QDir().mkpath(QFile::decodeName(DossierDe(settingsPath_)));
    }
    ~RealProgram() { stop(); }

    // A file of the test's private folder.
    QByteArray path(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
    const QByteArray& settingsPath() const { return settingsPath_; }
    void store(const QByteArray& settings) const {
        QFile f(QFile::decodeName(settingsPath_));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    QByteArray trace() const {
        QFile f(dir_.filePath("trace"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Starts the program and waits for the end of its start sequence.
    void launch(const QList<std::pair<QString, QString>>& variables = {}) {
        QFile::remove(dir_.filePath("trace"));
        QProcessEnvironment e = programEnvironment(dir_);
        e.insert("ONDALINE_TRACE", dir_.filePath("trace"));
        for (const auto& [name, value] : variables)
            e.insert(name, value);
        process_.setProcessEnvironment(e);
        process_.start(ONDALINE_PROGRAM, {});
        ASSERT_TRUE(process_.waitForStarted(kDeadlineMs));
        ASSERT_TRUE(waitUntil([&] { return trace().contains("start sequence done\n"); }, kDeadlineMs))
            << trace().constData();
    }
    bool isRunning() const { return process_.state() == QProcess::Running; }
    // The program's process, for signals and its exit status.
    QProcess& process() { return process_; }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }

private:
    QTemporaryDir dir_;
    EnvGuard env_;
    QByteArray settingsPath_;
    QProcess process_;
};

} // namespace testsupport
