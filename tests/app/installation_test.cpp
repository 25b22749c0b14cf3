// Registration and uninstall of installations in private HOME and XDG folders, on real files: two copies of
// the program side by side (one in a folder with every awkward character), registered, registered again,
// then uninstalled one after the other, declined and confirmed. The program's removal of itself and the end
// of the process are stand-ins here (the end-to-end test runs the real ones).

#include "app/uninstaller.h"
#include "app/dossier_donnees.h"
#include "app/registration.h"
#include "app/installation.h"
#include "core/programstate.h"
#include "platform/files.h"
#include "support/file_tree.h"
#include "support/env_guard.h"
#include "support/trap_name.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::arborescence;

class InstallationTest : public testing::Test {
protected:
    void SetUp() override {
        racine = QFile::encodeName(dir.path());
        env.set("HOME", racine + "/home");
        env.set("XDG_CONFIG_HOME", racine + "/config");
        env.set("XDG_DATA_HOME", racine + "/data");
        env.set("XDG_DESKTOP_DIR", std::nullopt);
        for (const QByteArray& sub :
             QList<QByteArray>{"/home/Desktop", "/config", "/data", "/A", "/" + testsupport::nomPiege})
            ASSERT_TRUE(platform::makeFolders(racine + sub));
        a = installer(racine + "/A/ondaline-plugin-rds");
        b = installer(racine + "/" + testsupport::nomPiege + "/ondaline-plugin-rds");
    }

    // A copy of the program (a stand-in file) with its data folder and settings file, as a run leaves them.
    Installation installer(const QByteArray& executable) {
        EXPECT_TRUE(platform::replaceFile(executable, "program"));
        const Installation i = Installation::Decrire(executable, CalculerDossierDonnees(DossierDe(executable)));
        EXPECT_TRUE(platform::makeFolders(i.dossierDonnees));
        EXPECT_TRUE(platform::replaceFile(i.reglages, "[G\xE9n\xE9ral]\r\nLargeur=488\r\n"));
        return i;
    }

    struct Issue {
        bool rendu = false;
        QList<QByteArray> appels;
    };
    // Runs the uninstall of i answering reponse; records the order of the question, removal and end.
    Issue desinstaller(const Installation& i, bool reponse, bool suppressionLancee = true) {
        Issue issue;
        Desinstalleur d(i, *state);
        d.Confirmer = [&](const QByteArray& question, const QByteArray& dossier) {
            issue.appels.append("question " + question + dossier);
            return reponse;
        };
        d.SupprimerProgramme = [&] {
            issue.appels.append(QByteArray("removal ") +
                                (state->DesinstallationEnCours() ? "while uninstalling" : "too early"));
            return suppressionLancee;
        };
        d.Terminer = [&] { issue.appels.append("end"); };
        issue.rendu = d.Desinstaller();
        return issue;
    }

    QByteArray lire(const QByteArray& chemin) const { return platform::readWholeFile(chemin).bytes; }
    bool existe(const QByteArray& chemin) const { return platform::pathExists(chemin); }
    QByteArray lanceurAttendu(const Installation& i) const {
        return "[Desktop Entry]\nType=Application\nVersion=1.5\nName=Ondaline Plugin RDS\n"
               "Comment=Ondaline Plugin RDS 1.0.0.0\nExec=" +
               platform::desktopExec({i.executable}) + "\nIcon=" + racine +
               "/data/Ondaline Plugin RDS/ondaline-plugin-rds.svg\nTerminal=false\n";
    }

    QTemporaryDir dir;
    EnvGuard env;
    QByteArray racine;
    Installation a, b;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

TEST_F(InstallationTest, AnInstallationLivesInTheUsersFoldersUnderItsCode) {
    EXPECT_EQ(a.dossier, racine + "/A/");
    EXPECT_EQ(a.dossierDonnees, racine + "/config/Ondaline Plugin RDS/" + a.code + "/");
    EXPECT_EQ(a.reglages, a.dossierDonnees + "ondaline-plugin-rds.ini");
    EXPECT_EQ(a.raccourciBureau, racine + "/home/Desktop/Ondaline Plugin RDS.desktop");
    EXPECT_EQ(a.raccourciMenu, racine + "/data/applications/Ondaline Plugin RDS.desktop");
    EXPECT_EQ(a.fiche, racine + "/data/Ondaline Plugin RDS/installed/Ondaline Plugin RDS_" + a.code + ".ini");
    EXPECT_NE(a.code, b.code);
    EXPECT_NE(a.fiche, b.fiche);
    EXPECT_EQ(a.icone, b.icone);
}

TEST_F(InstallationTest, RegistrationWritesTheLaunchersTheIconAndTheRecordAndWritesThemAgain) {
    EnregistrerInstallation(b);
    EXPECT_EQ(lire(b.raccourciBureau), lanceurAttendu(b));
    EXPECT_EQ(lire(b.raccourciMenu), lanceurAttendu(b));
    // The path in Exec is quoted by the launcher rules: "\\\\" for its backslash, "\\$" for its dollar sign.
    EXPECT_TRUE(lire(b.raccourciMenu).contains("/it's \\\\$(touch x) ;rm -rf ~\\nback\\\\\\\\slash %%f"));
    EXPECT_EQ(lire(b.icone), IconeProgramme());
    EXPECT_TRUE(IconeProgramme().startsWith("<?xml"));
    const QByteArray quoted = platform::desktopExec({b.executable});
    EXPECT_EQ(lire(b.fiche), "[Ondaline Plugin RDS_" + b.code +
                                 "]\n"
                                 "InstallLocation=" +
                                 platform::desktopString(b.dossier) +
                                 "\n"
                                 "DisplayName=Ondaline Plugin RDS 1.0.0.0\n"
                                 "DisplayVersion=1.0.0.0\n"
                                 "DisplayIcon=" +
                                 platform::desktopString(b.executable) +
                                 "\n"
                                 "HelpLink=" +
                                 apropos::AdresseSite +
                                 "\n"
                                 "Publisher=Ondaline\n"
                                 "UninstallString=" +
                                 quoted + " /U\n");
    struct stat info {};
    ASSERT_EQ(::stat(b.raccourciBureau.constData(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR); // the desktop starts only executable launchers

    const auto avant = arborescence(racine);
    EnregistrerInstallation(b);
    EXPECT_EQ(arborescence(racine), avant);
}

TEST_F(InstallationTest, FoldersThatCannotBeWrittenAreSkippedSilently) {
    // No desktop folder (it is not made), and the records' place taken by a file.
    ASSERT_TRUE(QDir(QFile::decodeName(racine + "/home/Desktop")).removeRecursively());
    ASSERT_TRUE(platform::makeFolders(a.dossierProgrammes));
    ASSERT_TRUE(platform::replaceFile(a.dossierFiches.chopped(1), "in the way"));
    EnregistrerInstallation(a);
    EXPECT_FALSE(existe(racine + "/home/Desktop"));
    EXPECT_EQ(lire(a.raccourciMenu), lanceurAttendu(a));
    EXPECT_EQ(lire(a.dossierFiches.chopped(1)), "in the way");

    // The applications folder's place taken by a file: no menu launcher, the record is still written.
    ASSERT_TRUE(platform::removeFile(a.dossierFiches.chopped(1)));
    ASSERT_TRUE(QDir(QFile::decodeName(racine + "/data/applications")).removeRecursively());
    ASSERT_TRUE(platform::replaceFile(racine + "/data/applications", "in the way"));
    EnregistrerInstallation(a);
    EXPECT_TRUE(existe(a.fiche));
    EXPECT_EQ(lire(racine + "/data/applications"), "in the way");
}

TEST_F(InstallationTest, DecliningChangesNothing) {
    EnregistrerInstallation(a);
    const auto avant = arborescence(racine);
    const Issue issue = desinstaller(a, false);
    EXPECT_FALSE(issue.rendu);
    EXPECT_EQ(issue.appels, QList<QByteArray>({"question " + Desinstalleur::Question + a.dossier}));
    EXPECT_FALSE(state->DesinstallationEnCours());
    EXPECT_EQ(arborescence(racine), avant);
    EXPECT_TRUE(Desinstalleur::Question.startsWith("Souhaitez-vous r\xE9"
                                                   "ellement d\xE9sinstaller Ondaline Plugin "
                                                   "RDS ?\n\nR\xE9pertoire : "));
}

TEST_F(InstallationTest, UninstallingOneCopyLeavesTheOtherCopysTracesThenTheLastTakesEverything) {
    EnregistrerInstallation(a);
    EnregistrerInstallation(b); // the launchers now start b
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt", "j"));
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt.3", "j"));
    auto reste = arborescence(racine);

    const Issue issueA = desinstaller(a, true);
    EXPECT_TRUE(issueA.rendu);
    EXPECT_EQ(issueA.appels.mid(1), QList<QByteArray>({"removal while uninstalling", "end"}));
    EXPECT_TRUE(state->DesinstallationEnCours());
    // Gone: a's settings, journal, data folder and record. Everything else stays as it was, b's launchers too.
    for (auto it = reste.begin(); it != reste.end();) {
        const QByteArray chemin = racine + '/' + it.key();
        if (chemin.startsWith(a.dossierDonnees) || chemin == a.fiche)
            it = reste.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(arborescence(racine), reste);
    EXPECT_TRUE(existe(b.reglages));
    EXPECT_TRUE(existe(b.fiche));
    EXPECT_TRUE(existe(b.icone));
    EXPECT_TRUE(existe(a.executable)); // the program itself goes with its removal script

    state = std::make_unique<ProgramState>(); // the run of another copy
    EXPECT_TRUE(desinstaller(b, true).rendu);
    // Only the two programs and the user's empty folders are left.
    EXPECT_EQ(arborescence(racine).keys(),
              QList<QByteArray>({"A/", "A/ondaline-plugin-rds", "config/", "data/", "data/applications/", "home/",
                                 "home/Desktop/", testsupport::nomPiege + "/",
                                 testsupport::nomPiege + "/ondaline-plugin-rds"}));
}

TEST_F(InstallationTest, ADataFolderHoldingAnotherFileIsKeptAndTheRestStillGoes) {
    EnregistrerInstallation(a);
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "notes.txt", "mine"));
    // The removal script could not be started (no writable temporary folder): the end comes all the same.
    const Issue issue = desinstaller(a, true, false);
    EXPECT_TRUE(issue.rendu);
    EXPECT_EQ(issue.appels.last(), "end");
    EXPECT_FALSE(existe(a.reglages));
    EXPECT_EQ(lire(a.dossierDonnees + "notes.txt"), "mine");
    EXPECT_FALSE(existe(a.fiche));
    EXPECT_FALSE(existe(a.raccourciBureau));
    EXPECT_FALSE(existe(a.raccourciMenu));
    EXPECT_TRUE(existe(b.reglages));
}

} // namespace
