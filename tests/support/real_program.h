#pragma once
// The real program started from a test, offscreen, with every user folder private to the test, a settings
// file written beforehand, its trace file, and extra variables (the fake machine's port roots). Several runs
// (a second start, a copy of the program in another folder) share the one private folder, each with a trace
// file of its own. Extra variables are given at each start; a variable can also be taken out of every run's
// environment. Stopping kills every run, as a lost session would: nothing more is written or sent.

#include "app/dossier_donnees.h"
#include "support/env_guard.h"
#include "support/program_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace testsupport {

using ProgramVariables = QList<std::pair<QString, QString>>;

// One start of the program: its process and the trace file it writes.
class ProgramRun {
public:
    static constexpr int kDeadlineMs = 20000;

    explicit ProgramRun(QString tracePath) : tracePath_(std::move(tracePath)) {}

    const QString& tracePath() const { return tracePath_; }
    QProcess& process() const { return *process_; }
    QByteArray trace() const {
        QFile f(tracePath_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // How many lines of the trace are exactly line.
    int count(const QByteArray& line) const { return int(trace().split('\n').count(line)); }
    bool has(const QByteArray& line) const { return count(line) > 0; }
    // Waits until the trace holds line at least times times.
    bool waitFor(const QByteArray& line, int times = 1, int deadlineMs = kDeadlineMs) const {
        return waitUntil([&] { return count(line) >= times; }, deadlineMs);
    }
    // Waits for the end of the process and tells whether it ended normally with code 0.
    bool endsWithZero(int deadlineMs = kDeadlineMs) const {
        if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(deadlineMs)) return false;
        return process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
    }
    bool isRunning() const { return process_->state() == QProcess::Running; }
    void stop() const {
        if (process_->state() == QProcess::NotRunning) return;
        process_->kill();
        process_->waitForFinished(kDeadlineMs);
    }

private:
    QString tracePath_;
    std::unique_ptr<QProcess> process_ = std::make_unique<QProcess>();
};

class RealProgram {
public:
    static constexpr int kDeadlineMs = ProgramRun::kDeadlineMs;

    // Whether the program's data folder is made beforehand, ready for a settings file, or left to the program.
    enum class DataFolder { Prepared, Absent };

    explicit RealProgram(DataFolder dataFolder = DataFolder::Prepared) {
        for (const char* sub : {"config", "run", "data", "home"})
            QDir(dir_.path()).mkdir(sub);
        QFile::setPermissions(dir_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env_.set("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        if (dataFolder == DataFolder::Prepared) QDir().mkpath(QFile::decodeName(FolderOf(settingsPath())));
    }
    ~RealProgram() { stop(); }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // The private folder and a file in it.
    const QTemporaryDir& dir() const { return dir_; }
    QByteArray path(const QString& name) const { return QFile::encodeName(dir_.filePath(name)); }
    // The settings file of the program, or of a copy of it, computed the way the program computes it.
    QByteArray settingsPath(const QString& program = ONDALINE_PROGRAM) const {
        const QByteArray executable = QFile::encodeName(program);
        return SettingsPath(ComputeDataFolder(FolderOf(executable)), executable);
    }
    // Writes the program's settings file, with its folder.
    void store(const QByteArray& settings) const {
        QDir().mkpath(QFile::decodeName(FolderOf(settingsPath())));
        QFile f(QFile::decodeName(settingsPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }

    // A variable taken out of every later run's environment (a desktop bus the program must not reach).
    void removeVariable(const QString& name) { removedVariables_.append(name); }

    // The main run: started by launch(), which waits for the end of its start sequence.
    QByteArray trace() const { return main_.trace(); }
    void launch(const ProgramVariables& variables = {}) {
        QFile::remove(dir_.filePath("trace"));
        begin(main_, {}, ONDALINE_PROGRAM, variables);
        ASSERT_TRUE(main_.process().waitForStarted(kDeadlineMs));
        ASSERT_TRUE(waitUntil([&] { return trace().contains("start sequence done\n"); }, kDeadlineMs))
            << trace().constData();
    }
    bool isRunning() const { return main_.isRunning(); }
    // The main run's process, for signals and its exit status.
    QProcess& process() { return main_.process(); }

    // Another run sharing the private folder, of the program or of a copy, with its own trace file; it is
    // started, not waited for.
    ProgramRun& start(const QStringList& arguments = {}, const QString& program = ONDALINE_PROGRAM,
                      const ProgramVariables& variables = {}) {
        runs_.emplace_back(dir_.filePath(QString("trace-%1").arg(runs_.size())));
        ProgramRun& run = runs_.back();
        begin(run, arguments, program, variables);
        EXPECT_TRUE(run.process().waitForStarted(kDeadlineMs));
        return run;
    }
    // A copy of the program in a folder of its own (given from the private folder's top): another
    // installation, with its own data folder.
    QString copyOfProgram(const QString& folder = "copie") const {
        const QString copy = dir_.filePath(folder + "/ondaline-plugin-rds");
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(folder)));
        EXPECT_TRUE(QFile::copy(ONDALINE_PROGRAM, copy));
        QFile::setPermissions(copy, QFile::permissions(ONDALINE_PROGRAM));
        return copy;
    }

    void stop() {
        main_.stop();
        for (const ProgramRun& run : runs_)
            run.stop();
    }

private:
    void begin(ProgramRun& run, const QStringList& arguments, const QString& program,
               const ProgramVariables& variables) const {
        QProcessEnvironment e = programEnvironment(dir_);
        e.insert("ONDALINE_TRACE", run.tracePath());
        for (const QString& name : removedVariables_)
            e.remove(name);
        for (const auto& [name, value] : variables)
            e.insert(name, value);
        run.process().setProcessEnvironment(e);
        run.process().start(program, arguments);
    }

    QTemporaryDir dir_;
    EnvGuard env_;
    QStringList removedVariables_;
    ProgramRun main_{dir_.filePath("trace")};
    std::deque<ProgramRun> runs_; // references stay valid as it grows
};

} // namespace testsupport
