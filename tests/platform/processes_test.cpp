// Detached starts and shell quoting, with real processes: what the started program inherits (session,
// folder, descriptors, signals), and quoted words read back by /bin/sh byte for byte.

#include "platform/processes.h"
#include "support/trap_name.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray readPending(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProcessesTest, ShellQuotedWordsReachTheShellUnchangedAndRunNothing) {
    QTemporaryDir dir;
    const QByteArray words[] = {
        "",      "plain",      "a b",       "'",         "''", "it's", "\\", "\n",
        "$HOME", "$(touch x)", "`touch y`", "; touch x", "~",  "*",    "\"", testsupport::trapName};
    for (const QByteArray& word : words) {
        QProcess sh;
        sh.setWorkingDirectory(dir.path());
        sh.start("/bin/sh", {"-c", QString::fromUtf8("printf %s " + shellQuote(word))});
        ASSERT_TRUE(sh.waitForFinished(30000));
        EXPECT_EQ(sh.readAllStandardOutput(), word) << word.constData();
    }
    for (const char* marker : testsupport::trapMarkers)
        EXPECT_FALSE(QFile::exists(dir.filePath(marker))) << marker;

    // The fixture's own check: the same word double-quoted, as a careless script would, does run a command.
    QProcess naive;
    naive.setWorkingDirectory(dir.path());
    naive.start("/bin/sh", {"-c", "printf %s \"$(touch x)\""});
    ASSERT_TRUE(naive.waitForFinished(30000));
    EXPECT_TRUE(QFile::exists(dir.filePath("x")));
}

TEST(ProcessesTest, ADetachedProgramRunsInItsOwnSessionAndFolderWithNothingInherited) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.filePath("ici"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
    // A descriptor without close-on-exec and a blocked, an ignored signal: none may reach the program.
    const QString leakFile = dir.filePath("leak");
    const int leak = ::open(QFile::encodeName(leakFile).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(leak, 3);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    const auto old = std::signal(SIGHUP, SIG_IGN);

    // The program tells its identifier, then stays as it is while the test looks at it.
    const QString report = dir.filePath("rapport");
    const QByteArray r = shellQuote(QFile::encodeName(report));
    const bool started =
        startDetached({"/bin/sh", "-c", "echo $$ > " + r + ".tmp; mv " + r + ".tmp " + r + "; exec sleep 60"}, folder);
    std::signal(SIGHUP, old);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(leak);
    ASSERT_TRUE(started);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(report); }, 30000));
    const pid_t pid = readPending(report).trimmed().toInt();
    ASSERT_GT(pid, 0);
    const QString proc = QString("/proc/%1/").arg(pid);
    ASSERT_TRUE(testsupport::waitUntil([&] { return readPending(proc + "cmdline").startsWith("sleep"); }, 30000));

    EXPECT_EQ(::getsid(pid), pid); // leader of a session of its own
    EXPECT_EQ(QFile::encodeName(QFile::symLinkTarget(proc + "cwd")), folder);
    // Its standard descriptors on /dev/null, and nothing of this process (sleep may hold a file of its own
    // for a moment while it starts).
    for (const char* fd : {"0", "1", "2"})
        EXPECT_EQ(QFile::symLinkTarget(proc + "fd/" + fd), "/dev/null") << fd;
    for (const QString& fd : QDir(proc + "fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        EXPECT_NE(QFile::symLinkTarget(proc + "fd/" + fd), leakFile) << fd.toStdString();
    // Masks of /proc status: bit n - 1 stands for signal n.
    const auto mask = [&](const QByteArray& name) {
        for (const QByteArray& line : readPending(proc + "status").split('\n'))
            if (line.startsWith(name + ":")) return line.mid(name.size() + 1).trimmed().toULongLong(nullptr, 16);
        return ~0ULL;
    };
    EXPECT_EQ(mask("SigBlk"), 0u);
    EXPECT_EQ(mask("SigIgn") & (1ULL << (SIGHUP - 1)), 0u);
    ::kill(pid, SIGKILL);
}

TEST(ProcessesTest, ADetachedStartFailsOnAMissingProgramOrFolder) {
    QTemporaryDir dir;
    EXPECT_FALSE(startDetached({"/nonexistent/program"}, QFile::encodeName(dir.path())));
    EXPECT_FALSE(startDetached({"/bin/true"}, QFile::encodeName(dir.filePath("missing"))));
    EXPECT_FALSE(startDetached({}, QFile::encodeName(dir.path())));
}

TEST(ProcessesTest, AProcessRunsUntilItEndsEvenBeforeItIsReaped) {
    EXPECT_TRUE(processRuns(currentProcessId()));
    char sleepPath[] = "/bin/sleep";
    char duration[] = "30";
    char* argv[] = {sleepPath, duration, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, sleepPath, nullptr, nullptr, argv, environ), 0);
    EXPECT_TRUE(processRuns(pid));
    ::kill(pid, SIGKILL);
    // Ended but not reaped yet: a zombie no longer runs.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !processRuns(pid); }, 30000));
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_FALSE(processRuns(pid));
    EXPECT_FALSE(processRuns(0));
}

} // namespace
