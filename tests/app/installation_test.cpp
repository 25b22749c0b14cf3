// Registration and uninstall of installations in private HOME and XDG folders, on real files: two copies of
// the program side by side (one in a folder with every awkward character), registered, registered again,
// then uninstalled one after the other, declined and confirmed. The program's removal of itself and the end
// of the process are stand-ins here (the end-to-end test runs the real ones).

#include "app/dossier_donnees.h"
#include "app/installation.h"
#include "app/registration.h"
#include "app/uninstaller.h"
#include "core/programstate.h"
#include "platform/files.h"
#include "support/env_guard.h"
#include "support/file_tree.h"
#include "support/trap_name.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::fileTree;

// What the uninstall finds about the copy: the package that owns it, whether the user may delete it.
struct Copy {
    QByteArray package;
    bool mayRemove = true;
};

class InstallationTest : public testing::Test {
protected:
    void SetUp() override {
        root = QFile::encodeName(dir.path());
        env.set("HOME", root + "/home");
        env.set("XDG_CONFIG_HOME", root + "/config");
        env.set("XDG_DATA_HOME", root + "/data");
        env.set("XDG_DESKTOP_DIR", std::nullopt);
        env.set("XDG_DATA_DIRS", root + "/system");
        for (const QByteArray& sub :
             QList<QByteArray>{"/home/Desktop", "/config", "/data", "/A", "/" + testsupport::trapName})
            ASSERT_TRUE(platform::makeFolders(root + sub));
        a = install(root + "/A/ondaline-plugin-rds");
        b = install(root + "/" + testsupport::trapName + "/ondaline-plugin-rds");
    }

    // A copy of the program (a stand-in file) with its data folder and settings file, as a run leaves them.
    Installation install(const QByteArray& executable) {
        EXPECT_TRUE(platform::replaceFile(executable, "program"));
        const Installation i = Installation::Describe(executable, ComputeDataFolder(FolderOf(executable)));
        EXPECT_TRUE(platform::makeFolders(i.dossierDonnees));
        EXPECT_TRUE(platform::replaceFile(i.settings, "[G\xE9n\xE9ral]\r\nLargeur=488\r\n"));
        return i;
    }

    struct Issue {
        bool rendered = false;
        bool failed = false;
        QList<QByteArray> calls;
    };
    // Runs the uninstall of i answering answer; records the order of the question, removal, outcome and end.
    Issue desinstaller(const Installation& i, bool answer, bool removalStarted = true, const Copy& copy = {}) {
        Issue issue;
        Uninstaller d(i, *state);
        d.packageOf = [&](const QByteArray& executable) {
            EXPECT_EQ(executable, i.executable);
            return copy.package;
        };
        d.mayRemove = [&](const QByteArray&) { return copy.mayRemove; };
        d.reportOutcome = [&](const QByteArray& message, bool failed) {
            issue.calls.append((failed ? "failure " : "notice ") + message);
        };
        d.Confirm = [&](const QByteArray& question, const QByteArray& folder) {
            issue.calls.append("question " + question + folder);
            return answer;
        };
        d.RemoveProgram = [&] {
            issue.calls.append(QByteArray("removal ") +
                               (state->DesinstallationEnCours() ? "while uninstalling" : "too early"));
            return removalStarted;
        };
        d.EndProcess = [&] { issue.calls.append("end"); };
        issue.rendered = d.Desinstaller();
        issue.failed = d.failed();
        return issue;
    }

    QByteArray readPending(const QByteArray& path) const { return platform::readWholeFile(path).bytes; }
    bool exists(const QByteArray& path) const { return platform::pathExists(path); }
    QByteArray expectedLauncher(const Installation& i) const {
        return "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Ondaline Plugin RDS\n"
               "Comment=Ondaline Plugin RDS 1.0.0.0\nExec=" +
               platform::desktopExec({i.executable}) + "\nIcon=" + root +
               "/data/Ondaline Plugin RDS/ondaline-plugin-rds.svg\nCategories=AudioVideo;Audio;\nTerminal=false\n";
    }

    QTemporaryDir dir;
    EnvGuard env;
    QByteArray root;
    Installation a, b;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
};

TEST_F(InstallationTest, AnInstallationLivesInTheUsersFoldersUnderItsCode) {
    EXPECT_EQ(a.folder, root + "/A/");
    EXPECT_EQ(a.dossierDonnees, root + "/config/Ondaline Plugin RDS/" + a.code + "/");
    EXPECT_EQ(a.settings, a.dossierDonnees + "ondaline-plugin-rds.ini");
    EXPECT_EQ(a.desktopLauncher, root + "/home/Desktop/Ondaline Plugin RDS.desktop");
    EXPECT_EQ(a.menuLauncher, root + "/data/applications/Ondaline Plugin RDS.desktop");
    EXPECT_EQ(a.record, root + "/data/Ondaline Plugin RDS/installed/Ondaline Plugin RDS_" + a.code + ".ini");
    EXPECT_NE(a.code, b.code);
    EXPECT_NE(a.record, b.record);
    EXPECT_EQ(a.icon, b.icon);
}

TEST_F(InstallationTest, RegistrationWritesTheLaunchersTheIconAndTheRecordAndWritesThemAgain) {
    RegisterInstallation(b);
    EXPECT_EQ(readPending(b.desktopLauncher), expectedLauncher(b));
    EXPECT_EQ(readPending(b.menuLauncher), expectedLauncher(b));
    // The path in Exec is quoted by the launcher rules: "\\\\" for its backslash, "\\$" for its dollar sign.
    EXPECT_TRUE(readPending(b.menuLauncher).contains("/it's \\\\$(touch x) ;rm -rf ~\\nback\\\\\\\\slash %%f"));
    EXPECT_EQ(readPending(b.icon), ProgramIcon());
    EXPECT_TRUE(ProgramIcon().startsWith("<?xml"));
    // The record's command is the path quoted as one launcher argument, whatever the launchers' Exec holds.
    const QByteArray quoted = platform::desktopString(platform::desktopExecArgument(b.executable));
    EXPECT_EQ(readPending(b.record), "[Ondaline Plugin RDS_" + b.code +
                                         "]\n"
                                         "InstallLocation=" +
                                         platform::desktopString(b.folder) +
                                         "\n"
                                         "DisplayName=Ondaline Plugin RDS 1.0.0.0\n"
                                         "DisplayVersion=1.0.0.0\n"
                                         "DisplayIcon=" +
                                         platform::desktopString(b.executable) +
                                         "\n"
                                         "HelpLink=" +
                                         apropos::SiteAddress +
                                         "\n"
                                         "Publisher=Ondaline\n"
                                         "UninstallString=" +
                                         quoted + " /U\n");
    struct stat info {};
    ASSERT_EQ(::stat(b.desktopLauncher.constData(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR); // the desktop starts only executable launchers

    const auto before = fileTree(root);
    RegisterInstallation(b);
    EXPECT_EQ(fileTree(root), before);
}

// A folder name in a single-byte encoding: desktops reject launchers that are not UTF-8, so none is written
// and the user is told why; the record is still written.
TEST_F(InstallationTest, AProgramPathThatIsNotUtf8GetsNoLaunchersAndAMessage) {
    ASSERT_TRUE(platform::makeFolders(root + "/R\xE9gie"));
    const Installation c = install(root + "/R\xE9gie/ondaline-plugin-rds");
    const QByteArray message = RegisterInstallation(c);
    EXPECT_TRUE(message.startsWith("Raccourcis non cr\xE9\xE9s")) << message.constData();
    EXPECT_TRUE(message.contains(c.executable));
    EXPECT_FALSE(exists(c.desktopLauncher));
    EXPECT_FALSE(exists(c.menuLauncher));
    EXPECT_TRUE(exists(c.record));
    EXPECT_TRUE(RegisterInstallation(a).isEmpty());
    EXPECT_TRUE(exists(a.menuLauncher));
}

// Debian 12's validator rejects launchers of a newer format version and wants menu categories.
TEST_F(InstallationTest, TheLaunchersPassTheDesktopFileValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    for (const Installation& i : {a, b}) {
        RegisterInstallation(i);
        for (const QByteArray& launcher : {i.desktopLauncher, i.menuLauncher}) {
            QProcess validate;
            validate.start(validator, {QFile::decodeName(launcher)});
            ASSERT_TRUE(validate.waitForFinished(30000));
            EXPECT_EQ(validate.exitCode(), 0) << launcher.constData() << validate.readAllStandardOutput().constData();
            EXPECT_TRUE(readPending(launcher).contains("\nCategories=AudioVideo;Audio;\n"));
        }
    }
}

// The package's launcher already puts that copy in the menu: a second entry would show the program twice.
TEST_F(InstallationTest, ACopyInTheMenuThroughThePackageGetsNoSecondMenuLauncher) {
    const QByteArray paquet = root + "/system/" + PackageLauncher;
    ASSERT_TRUE(platform::makeFolders(root + "/system/applications"));
    ASSERT_TRUE(platform::replaceFile(paquet, "[Desktop Entry]\nExec=" + platform::desktopExec({a.executable}) + "\n"));
    EXPECT_TRUE(IsPackagedCopy(a));
    EXPECT_FALSE(IsPackagedCopy(b));

    RegisterInstallation(a);
    EXPECT_FALSE(exists(a.menuLauncher));
    EXPECT_TRUE(IsLauncherOf(a.desktopLauncher, a));
    EXPECT_TRUE(exists(a.record));
    RegisterInstallation(b);
    EXPECT_TRUE(IsLauncherOf(b.menuLauncher, b)); // another copy is not the package's
}

TEST_F(InstallationTest, FoldersThatCannotBeWrittenAreSkippedSilently) {
    // No desktop folder (it is not made), and the records' place taken by a file.
    ASSERT_TRUE(QDir(QFile::decodeName(root + "/home/Desktop")).removeRecursively());
    ASSERT_TRUE(platform::makeFolders(a.programsFolder));
    ASSERT_TRUE(platform::replaceFile(a.recordsFolder.chopped(1), "in the way"));
    RegisterInstallation(a);
    EXPECT_FALSE(exists(root + "/home/Desktop"));
    EXPECT_EQ(readPending(a.menuLauncher), expectedLauncher(a));
    EXPECT_EQ(readPending(a.recordsFolder.chopped(1)), "in the way");

    // The applications folder's place taken by a file: no menu launcher, the record is still written.
    ASSERT_TRUE(platform::removeFile(a.recordsFolder.chopped(1)));
    ASSERT_TRUE(QDir(QFile::decodeName(root + "/data/applications")).removeRecursively());
    ASSERT_TRUE(platform::replaceFile(root + "/data/applications", "in the way"));
    RegisterInstallation(a);
    EXPECT_TRUE(exists(a.record));
    EXPECT_EQ(readPending(root + "/data/applications"), "in the way");
}

TEST_F(InstallationTest, DecliningChangesNothing) {
    RegisterInstallation(a);
    const auto before = fileTree(root);
    const Issue issue = desinstaller(a, false);
    EXPECT_FALSE(issue.rendered);
    EXPECT_EQ(issue.calls, QList<QByteArray>({"question " + Uninstaller::Question + a.folder}));
    EXPECT_FALSE(state->DesinstallationEnCours());
    EXPECT_EQ(fileTree(root), before);
    EXPECT_TRUE(Uninstaller::Question.startsWith("Souhaitez-vous r\xE9"
                                                 "ellement d\xE9sinstaller Ondaline Plugin "
                                                 "RDS ?\n\nR\xE9pertoire : "));
}

TEST_F(InstallationTest, UninstallingOneCopyLeavesTheOtherCopysTracesThenTheLastTakesEverything) {
    RegisterInstallation(a);
    RegisterInstallation(b); // the launchers now start b
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt", "j"));
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt.3", "j"));
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "identifiants.netrc", "machine h login u password p\n"));
    auto rest = fileTree(root);

    const Issue issueA = desinstaller(a, true);
    EXPECT_TRUE(issueA.rendered);
    EXPECT_EQ(issueA.calls.mid(1), QList<QByteArray>({"removal while uninstalling", "end"}));
    EXPECT_TRUE(state->DesinstallationEnCours());
    // Gone: a's settings, journal, source passwords, data folder and record. Everything else stays as it
    // was, b's launchers too.
    for (auto it = rest.begin(); it != rest.end();) {
        const QByteArray path = root + '/' + it.key();
        if (path.startsWith(a.dossierDonnees) || path == a.record)
            it = rest.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(fileTree(root), rest);
    EXPECT_TRUE(exists(b.settings));
    EXPECT_TRUE(exists(b.record));
    EXPECT_TRUE(exists(b.icon));
    EXPECT_TRUE(exists(a.executable)); // the program itself goes with its removal script

    state = std::make_unique<ProgramState>(); // the run of another copy
    EXPECT_TRUE(desinstaller(b, true).rendered);
    // Only the two programs and the user's empty folders are left.
    EXPECT_EQ(fileTree(root).keys(),
              QList<QByteArray>({"A/", "A/ondaline-plugin-rds", "config/", "data/", "data/applications/", "home/",
                                 "home/Desktop/", testsupport::trapName + "/",
                                 testsupport::trapName + "/ondaline-plugin-rds"}));
}

TEST_F(InstallationTest, ADataFolderHoldingAnotherFileIsKeptAndTheRestStillGoes) {
    RegisterInstallation(a);
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "notes.txt", "mine"));
    const Issue issue = desinstaller(a, true);
    EXPECT_TRUE(issue.rendered);
    EXPECT_EQ(issue.calls.last(), "end");
    EXPECT_FALSE(exists(a.settings));
    EXPECT_EQ(readPending(a.dossierDonnees + "notes.txt"), "mine");
    EXPECT_FALSE(exists(a.record));
    EXPECT_FALSE(exists(a.desktopLauncher));
    EXPECT_FALSE(exists(a.menuLauncher));
    EXPECT_TRUE(exists(b.settings));
}

// No writable temporary folder or no shell: the removal script cannot start, so nothing at all is removed
// (the user's files would otherwise be gone with the program still there), the user is told and the end
// carries the failure.
TEST_F(InstallationTest, ASelfRemovalThatCannotStartRemovesNothingAndIsReported) {
    RegisterInstallation(a);
    ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt", "j"));
    const auto before = fileTree(root);
    const Issue issue = desinstaller(a, true, false);
    EXPECT_TRUE(issue.rendered);
    EXPECT_TRUE(issue.failed);
    EXPECT_EQ(issue.calls.mid(1), QList<QByteArray>({"removal while uninstalling",
                                                     "failure " + Uninstaller::selfRemovalFailedMessage(), "end"}));
    EXPECT_EQ(fileTree(root), before);
    EXPECT_TRUE(Uninstaller::selfRemovalFailedMessage().contains("Rien n'a \xE9t\xE9 supprim\xE9"));
}

// A copy that a package owns, or whose file this user may not delete: the user's own files go, the program
// is never touched, and the user is told how it can go.
TEST_F(InstallationTest, APackagedOrProtectedCopyKeepsItsProgramAndSaysHowToRemoveIt) {
    struct Row {
        const char* name;
        Copy copy;
        QByteArray message;
    };
    const Row rows[] = {
        {"packaged, the file deletable (root)",
         {"ondaline-plugin-rds", true},
         Uninstaller::packagedMessage("ondaline-plugin-rds")},
        {"packaged and protected", {"ondaline-plugin-rds", false}, Uninstaller::packagedMessage("ondaline-plugin-rds")},
        {"not removable by this user", {QByteArray(), false}, Uninstaller::notRemovableMessage(a.executable)},
    };
    for (const Row& row : rows) {
        RegisterInstallation(a);
        ASSERT_TRUE(platform::replaceFile(a.dossierDonnees + "journal.txt", "j")) << row.name;
        const Issue issue = desinstaller(a, true, true, row.copy);
        EXPECT_TRUE(issue.rendered) << row.name;
        EXPECT_FALSE(issue.failed) << row.name;
        EXPECT_EQ(issue.calls.mid(1), QList<QByteArray>({"notice " + row.message, "end"})) << row.name;
        EXPECT_EQ(readPending(a.executable), "program") << row.name;
        for (const QByteArray& gone :
             {a.settings, a.dossierDonnees + "journal.txt", a.desktopLauncher, a.menuLauncher, a.record})
            EXPECT_FALSE(exists(gone)) << row.name << ": " << gone.constData();
        state = std::make_unique<ProgramState>(); // the next run
        ASSERT_TRUE(platform::makeFolders(a.dossierDonnees));
        ASSERT_TRUE(platform::replaceFile(a.settings, "[G\xE9n\xE9ral]\r\n"));
    }
    EXPECT_TRUE(Uninstaller::packagedMessage("ondaline-plugin-rds").endsWith("sudo apt remove ondaline-plugin-rds"));
}

} // namespace
