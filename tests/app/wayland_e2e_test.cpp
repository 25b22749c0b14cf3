// The real program on a Wayland compositor: weston with its headless back end on a socket of its own in the
// test's runtime folder. The program starts there with Qt's Wayland platform, runs its whole start sequence,
// puts its window on screen and ends cleanly when asked to.

#include "support/program_env.h"
#include "support/wait.h"
#include "support/xsession.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

constexpr int deadlineMs = 30000;

class WaylandE2eTest : public testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("weston").isEmpty())
            GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh installs it)";
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
        if (!QFileInfo::exists(plugin)) GTEST_SKIP() << "qt6-wayland is not installed (scripts/install-deps.sh)";
        for (const char* sub : {"config", "run", "data", "home"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment e = testsupport::programEnvironment(dir);
        compositor.p.setProcessEnvironment(e);
        compositor.p.setStandardOutputFile(dir.filePath("weston.log"));
        compositor.p.setStandardErrorFile(dir.filePath("weston.log"), QIODevice::Append);
        compositor.p.start("weston", {"--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0"});
        ASSERT_TRUE(compositor.p.waitForStarted(deadlineMs));
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return QFileInfo::exists(dir.filePath("run/" + socket)); }, deadlineMs))
            << "weston made no socket";
    }

    QByteArray trace() const {
        QFile f(dir.filePath("trace"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString socket = "ondaline-wayland";
    QTemporaryDir dir;
    testsupport::ChildProcess compositor;
    testsupport::ChildProcess program; // ended before the compositor
};

TEST_F(WaylandE2eTest, TheProgramStartsShowsItsWindowAndEndsCleanly) {
    QProcessEnvironment e = testsupport::programEnvironment(dir);
    e.insert("QT_QPA_PLATFORM", "wayland");
    e.insert("WAYLAND_DISPLAY", socket);
    e.remove("DISPLAY");
    e.insert("ONDALINE_TRACE", dir.filePath("trace"));
    program.p.setProcessEnvironment(e);
    program.p.setProcessChannelMode(QProcess::MergedChannels);
    program.p.start(ONDALINE_PROGRAM, {});
    ASSERT_TRUE(program.p.waitForStarted(deadlineMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return trace().contains("start sequence done\n"); }, deadlineMs))
        << trace().constData() << program.p.readAll().constData();
    // The window was shown (not left hidden for want of a tray) and the program runs on.
    EXPECT_FALSE(trace().contains("started hidden in the tray"));
    EXPECT_EQ(program.p.state(), QProcess::Running) << program.p.readAll().constData();

    ::kill(pid_t(program.p.processId()), SIGTERM);
    ASSERT_TRUE(program.p.waitForFinished(deadlineMs));
    EXPECT_EQ(program.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.p.exitCode(), 0) << program.p.readAll().constData();
}

} // namespace
