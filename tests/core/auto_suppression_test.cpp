// The self-removal script run for real by /bin/sh on a copy of a program (sleep) in a folder whose name holds
// every awkward character: it waits while the program runs, then removes the copy, the folder when empty and
// itself, and nothing else; no part of a name is ever run.

#include "core/auto_suppression.h"
#include "core/utilities.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "support/env_guard.h"
#include "support/trap_name.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int deadlineMs = 30000;

class AutoSuppressionTest : public testing::Test {
protected:
    void SetUp() override {
        root = QFile::encodeName(dir.path());
        folder = root + '/' + testsupport::trapName + '/';
        tmp = root + "/tmp/";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(tmp.constData(), 0700), 0);
        ASSERT_TRUE(platform::replaceFile(root + "/beside", "untouched"));
        program = folder + "sleep copy";
        ASSERT_TRUE(QFile::copy("/bin/sleep", QFile::decodeName(program)));
    }
    void TearDown() override {
        copyPath.kill();
        copyPath.waitForFinished(deadlineMs);
    }

    void startCopy() {
        copyPath.start(QFile::decodeName(program), {"600"});
        ASSERT_TRUE(copyPath.waitForStarted(deadlineMs));
    }
    // Writes the script into the temporary folder and starts it the way the program does.
    void startScript(const QList<QByteArray>& files = {}, int timeoutSeconds = SelfRemovalTimeoutSeconds) {
        script = platform::createUniqueFile(tmp, "uis", ".sh", {});
        ASSERT_FALSE(script.isEmpty());
        ASSERT_TRUE(platform::replaceFile(
            script, SelfRemovalScript(copyPath.processId(), program, files, script, timeoutSeconds)));
        ASSERT_TRUE(platform::startDetached({"/bin/sh", script}, tmp));
    }
    bool exists(const QByteArray& path) const { return platform::pathExists(path); }
    void nothingElseWasTouched() const {
        for (const char* marker : testsupport::trapMarkers) {
            EXPECT_FALSE(exists(tmp + marker)) << marker;
            EXPECT_FALSE(exists(root + '/' + marker)) << marker;
        }
        QFile beside(dir.filePath("beside"));
        ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
        EXPECT_EQ(beside.readAll(), "untouched");
    }

    QTemporaryDir dir;
    QByteArray root, folder, tmp, program, script;
    QProcess copyPath;
};

TEST_F(AutoSuppressionTest, TheScriptWaitsForTheProgramThenRemovesItItsFolderAndItself) {
    startCopy();
    startScript();
    // While the program runs, its executable stays (the wait is bounded: the condition never comes).
    EXPECT_FALSE(testsupport::waitUntil([&] { return !exists(program); }, 1500));
    EXPECT_TRUE(exists(script));

    copyPath.kill();
    ASSERT_TRUE(copyPath.waitForFinished(deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !exists(folder) && !exists(script); }, deadlineMs));
    EXPECT_TRUE(QDir(QFile::decodeName(tmp)).isEmpty());
    nothingElseWasTouched();
}

TEST_F(AutoSuppressionTest, AFolderHoldingOtherFilesStaysAndTheExtraFilesGo) {
    ASSERT_TRUE(platform::replaceFile(folder + "settings of the user", "keep"));
    const QByteArray extra = root + "/extra 'file'";
    ASSERT_TRUE(platform::replaceFile(extra, "x"));
    startCopy();
    startScript({extra});
    copyPath.kill();
    ASSERT_TRUE(copyPath.waitForFinished(deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !exists(script); }, deadlineMs));
    EXPECT_FALSE(exists(program));
    EXPECT_FALSE(exists(extra));
    EXPECT_TRUE(exists(folder + "settings of the user"));
    nothingElseWasTouched();
}

TEST_F(AutoSuppressionTest, TheScriptGivesUpWhenTheProgramNeverEnds) {
    startCopy();
    startScript({}, 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !exists(script); }, deadlineMs));
    EXPECT_EQ(copyPath.state(), QProcess::Running);
    EXPECT_TRUE(exists(program));
    nothingElseWasTouched();
}

TEST(FichierTemporaireTest, ANewFileInTheTemporaryFolderWithThePrefixAndExtension) {
    QTemporaryDir dir;
    EnvGuard env;
    env.set("TMPDIR", QFile::encodeName(dir.path()));
    const QByteArray path = FichierTemporaire(".sh", "text");
    EXPECT_TRUE(path.startsWith(QFile::encodeName(dir.path()) + "/uis")) << path.constData();
    EXPECT_TRUE(path.endsWith(".sh"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no placeholder left beside it
    env.set("TMPDIR", QFile::encodeName(dir.filePath("missing")));
    EXPECT_TRUE(FichierTemporaire(".sh").isEmpty());
}

} // namespace
