// The autostart entry of a copy on real files in a private configuration folder: written in agreement with
// the option, valid for Debian's validator, left alone when already right, removed only when it is this
// copy's, through a symbolic link to the real folder, and refused without harm by a folder that cannot take
// it. The uninstall removes it with the other launchers.

#include "app/dossier_donnees.h"
#include "app/installation.h"
#include "app/sessionautostart.h"
#include "app/uninstaller.h"
#include "core/programstate.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "support/env_guard.h"
#include "support/trap_name.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a private home, configuration folder and data folder through environment
// variables, plus two installations: a in folder A and b in the folder named by
// testsupport::trapName.
class SessionAutostartTest : public testing::Test {
protected:
    void SetUp() override {
        root = QFile::encodeName(dir.path());
        // HOME and the XDG variables point into the temporary folder, so entries and data folders
        // land there and not in the real ones.
        env.set("HOME", root + "/home");
        env.set("XDG_CONFIG_HOME", root + "/config");
        env.set("XDG_DATA_HOME", root + "/data");
        for (const QByteArray& sub : QList<QByteArray>{"/home", "/config", "/data", "/A", "/" + testsupport::trapName})
            ASSERT_TRUE(platform::makeFolders(root + sub));
        // Both copies have the same executable name, so only their codes tell their entries apart.
        a = describe(root + "/A/ondaline-plugin-rds");
        b = describe(root + "/" + testsupport::trapName + "/ondaline-plugin-rds");
    }

    // Puts a file at the executable path so the program exists, then describes the installation
    // with the data folder computed from the executable's folder.
    Installation describe(const QByteArray& executable) {
        EXPECT_TRUE(platform::replaceFile(executable, "program"));
        return Installation::Describe(executable, ComputeDataFolder(FolderOf(executable)));
    }
    QByteArray read(const QByteArray& path) const { return platform::readWholeFile(path).bytes; }

    QTemporaryDir dir;
    EnvGuard env;
    QByteArray root;
    Installation a, b;
};

TEST_F(SessionAutostartTest, TheEntryStartsThisCopyInTheTrayAndIsSkippedOnceTheProgramIsGone) {
    const SessionAutostart autostart(b);
    // The entry's name joins the executable name and the installation's code, under
    // XDG_CONFIG_HOME/autostart.
    const QByteArray path = SessionAutostart::entryPath(b);
    EXPECT_EQ(path, root + "/config/autostart/ondaline-plugin-rds-" + b.code + ".desktop");
    ASSERT_TRUE(autostart.apply(true));
    const QByteArray text = read(path);
    // Exec starts this copy with /autostart, quoted by desktopExec; TryExec lets the session skip
    // the entry once that executable is gone.
    EXPECT_TRUE(text.contains("\nExec=" + platform::desktopExec({b.executable, "/autostart"}) + '\n'));
    EXPECT_TRUE(text.contains("\nTryExec=" + platform::desktopString(b.executable) + '\n'));
    EXPECT_TRUE(text.contains("\nVersion=1.0\n"));
    EXPECT_TRUE(autostart.isOwnEntry(path));
    // Copy a does not claim the entry written for copy b.
    EXPECT_FALSE(SessionAutostart(a).isOwnEntry(path));
    // Each copy has its own entry.
    EXPECT_NE(SessionAutostart::entryPath(a), path);
}

TEST_F(SessionAutostartTest, TheEntryPassesTheDesktopFileValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    for (const Installation& i : {a, b}) {
        ASSERT_TRUE(SessionAutostart(i).apply(true));
        QProcess validate;
        validate.start(validator, {QFile::decodeName(SessionAutostart::entryPath(i))});
        // The validator gets up to 30 s; its output is shown if it refuses the entry.
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    }
}

TEST_F(SessionAutostartTest, TurningTheOptionOffRemovesOnlyThisCopysEntry) {
    const QByteArray path = SessionAutostart::entryPath(a);
    ASSERT_TRUE(SessionAutostart(a).apply(true));
    // apply(false) removes the entry written just before.
    ASSERT_TRUE(SessionAutostart(a).apply(false));
    EXPECT_FALSE(platform::pathExists(path));
    EXPECT_TRUE(SessionAutostart(a).apply(false)); // nothing to remove is no failure

    // A file of that name that starts something else (the user's own) is left where it is.
    ASSERT_TRUE(platform::replaceFile(path, "[Desktop Entry]\nExec=/usr/bin/other\n"));
    // The foreign file sits at this copy's entry path but starts another program, so apply(false)
    // reports success and leaves its bytes unchanged.
    EXPECT_TRUE(SessionAutostart(a).apply(false));
    EXPECT_EQ(read(path), "[Desktop Entry]\nExec=/usr/bin/other\n");
}

TEST_F(SessionAutostartTest, AnEntryAlreadyRightIsNotRewritten) {
    const QByteArray path = SessionAutostart::entryPath(a);
    ASSERT_TRUE(SessionAutostart(a).apply(true));
    // The inode number tells a replaced file apart from one left alone.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    ASSERT_TRUE(SessionAutostart(a).apply(true));
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino); // a replacement would be a new file
}

TEST_F(SessionAutostartTest, AnAutostartFolderThatIsALinkIsUsedThroughIt) {
    ASSERT_TRUE(platform::makeFolders(root + "/elsewhere"));
    // config/autostart is made a symbolic link to elsewhere before any entry exists.
    ASSERT_EQ(::symlink((root + "/elsewhere").constData(), (root + "/config/autostart").constData()), 0);
    ASSERT_TRUE(SessionAutostart(a).apply(true));
    // The entry lands in the link's target, and its removal also goes through the link.
    EXPECT_TRUE(platform::pathExists(root + "/elsewhere/ondaline-plugin-rds-" + a.code + ".desktop"));
    ASSERT_TRUE(SessionAutostart(a).apply(false));
    EXPECT_FALSE(platform::pathExists(root + "/elsewhere/ondaline-plugin-rds-" + a.code + ".desktop"));
}

TEST_F(SessionAutostartTest, AFileInPlaceOfTheFolderRefusesTheEntryWithoutHarm) {
    // A regular file takes the autostart folder's path, so the folder cannot be created there.
    ASSERT_TRUE(platform::replaceFile(root + "/config/autostart", "not a folder"));
    EXPECT_FALSE(SessionAutostart(a).apply(true));
    // The refused apply leaves that file's content untouched.
    EXPECT_EQ(read(root + "/config/autostart"), "not a folder");
}

TEST_F(SessionAutostartTest, AReadOnlyAutostartFolderRefusesTheEntryWithoutRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits (scripts/test-unprivileged.sh runs this)";
    ASSERT_TRUE(platform::makeFolders(root + "/config/autostart"));
    // 0555 allows reading and entering the folder but not writing, so the entry cannot be created;
    // the mode is set back to 0755 afterwards.
    ASSERT_EQ(::chmod((root + "/config/autostart").constData(), 0555), 0);
    EXPECT_FALSE(SessionAutostart(a).apply(true));
    // A refused apply leaves no partial entry behind.
    EXPECT_FALSE(platform::pathExists(SessionAutostart::entryPath(a)));
    ::chmod((root + "/config/autostart").constData(), 0755);
}

TEST_F(SessionAutostartTest, TheUninstallRemovesThisCopysEntryAndLeavesTheOthers) {
    // Both copies get entries before copy a is uninstalled.
    ASSERT_TRUE(SessionAutostart(a).apply(true));
    ASSERT_TRUE(SessionAutostart(b).apply(true));
    ProgramState state;
    Uninstaller d(a, state);
    // The confirmation always answers yes, program removal reports success and ending the process
    // does nothing, so the uninstall runs to the end inside the test.
    d.Confirm = [](const QByteArray&, const QByteArray&) { return true; };
    d.RemoveProgram = [] { return true; };
    d.EndProcess = [] {};
    ASSERT_TRUE(d.Desinstaller());
    EXPECT_TRUE(state.DesinstallationEnCours());
    // Only copy a's entry is removed; copy b's entry is still there.
    EXPECT_FALSE(platform::pathExists(SessionAutostart::entryPath(a)));
    EXPECT_TRUE(platform::pathExists(SessionAutostart::entryPath(b)));
}

} // namespace
