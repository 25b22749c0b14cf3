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
        racine = QFile::encodeName(dir.path());
        dossier = racine + '/' + testsupport::nomPiege + '/';
        tmp = racine + "/tmp/";
        ASSERT_EQ(::mkdir(dossier.constData(), 0755), 0);
        ASSERT_EQ(::mkdir(tmp.constData(), 0700), 0);
        ASSERT_TRUE(platform::replaceFile(racine + "/beside", "untouched"));
        programme = dossier + "sleep copy";
        ASSERT_TRUE(QFile::copy("/bin/sleep", QFile::decodeName(programme)));
    }
    void TearDown() override {
        copie.kill();
        copie.waitForFinished(deadlineMs);
    }

    void lancerCopie() {
        copie.start(QFile::decodeName(programme), {"600"});
        ASSERT_TRUE(copie.waitForStarted(deadlineMs));
    }
    // Writes the script into the temporary folder and starts it the way the program does.
    void lancerScript(const QList<QByteArray>& fichiers = {}, int delaiSecondes = AutoSuppressionDelaiSecondes) {
        script = platform::createUniqueFile(tmp, "uis", ".sh", {});
        ASSERT_FALSE(script.isEmpty());
        ASSERT_TRUE(platform::replaceFile(
            script, TexteAutoSuppression(copie.processId(), programme, fichiers, script, delaiSecondes)));
        ASSERT_TRUE(platform::startDetached({"/bin/sh", script}, tmp));
    }
    bool existe(const QByteArray& chemin) const { return platform::pathExists(chemin); }
    void rienDAutreNaEteTouche() const {
        for (const char* marqueur : testsupport::marqueursPiege) {
            EXPECT_FALSE(existe(tmp + marqueur)) << marqueur;
            EXPECT_FALSE(existe(racine + '/' + marqueur)) << marqueur;
        }
        QFile beside(dir.filePath("beside"));
        ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
        EXPECT_EQ(beside.readAll(), "untouched");
    }

    QTemporaryDir dir;
    QByteArray racine, dossier, tmp, programme, script;
    QProcess copie;
};

TEST_F(AutoSuppressionTest, TheScriptWaitsForTheProgramThenRemovesItItsFolderAndItself) {
    lancerCopie();
    lancerScript();
    // While the program runs, its executable stays (the wait is bounded: the condition never comes).
    EXPECT_FALSE(testsupport::waitUntil([&] { return !existe(programme); }, 1500));
    EXPECT_TRUE(existe(script));

    copie.kill();
    ASSERT_TRUE(copie.waitForFinished(deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(dossier) && !existe(script); }, deadlineMs));
    EXPECT_TRUE(QDir(QFile::decodeName(tmp)).isEmpty());
    rienDAutreNaEteTouche();
}

TEST_F(AutoSuppressionTest, AFolderHoldingOtherFilesStaysAndTheExtraFilesGo) {
    ASSERT_TRUE(platform::replaceFile(dossier + "settings of the user", "keep"));
    const QByteArray extra = racine + "/extra 'file'";
    ASSERT_TRUE(platform::replaceFile(extra, "x"));
    lancerCopie();
    lancerScript({extra});
    copie.kill();
    ASSERT_TRUE(copie.waitForFinished(deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(script); }, deadlineMs));
    EXPECT_FALSE(existe(programme));
    EXPECT_FALSE(existe(extra));
    EXPECT_TRUE(existe(dossier + "settings of the user"));
    rienDAutreNaEteTouche();
}

TEST_F(AutoSuppressionTest, TheScriptGivesUpWhenTheProgramNeverEnds) {
    lancerCopie();
    lancerScript({}, 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(script); }, deadlineMs));
    EXPECT_EQ(copie.state(), QProcess::Running);
    EXPECT_TRUE(existe(programme));
    rienDAutreNaEteTouche();
}

TEST(FichierTemporaireTest, ANewFileInTheTemporaryFolderWithThePrefixAndExtension) {
    QTemporaryDir dir;
    EnvGuard env;
    env.set("TMPDIR", QFile::encodeName(dir.path()));
    const QByteArray chemin = FichierTemporaire(".sh", "text");
    EXPECT_TRUE(chemin.startsWith(QFile::encodeName(dir.path()) + "/uis")) << chemin.constData();
    EXPECT_TRUE(chemin.endsWith(".sh"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no placeholder left beside it
    env.set("TMPDIR", QFile::encodeName(dir.filePath("missing")));
    EXPECT_TRUE(FichierTemporaire(".sh").isEmpty());
}

} // namespace
