// The real program, two copies side by side in private HOME, XDG and temporary folders, one of them in a
// folder whose name holds every awkward character: registered with "/n" (and again), then uninstalled with
// "/u" through the running instance and without one, the question answered through
// ONDALINE_REPONSE_DESINSTALLATION. At the end the removal script has deleted each copy and its folder, and
// nothing else was touched: markers that an injected command would create are absent and the home folder
// (the aim of the name's "rm -rf ~") is still there.

#include "app/dossier_donnees.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "support/file_tree.h"
#include "support/real_program.h"
#include "support/trap_name.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int deadlineMs = 30000;

using Launch = testsupport::ProgramRun;

class InstallationE2eTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"home/Bureau", "tmp"})
            ASSERT_TRUE(QDir(program.dir().path()).mkpath(sub));
        // The desktop folder comes from the user's folder names, as xdg-user-dir reads them.
        ASSERT_TRUE(platform::replaceFile(root + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
        ASSERT_TRUE(platform::replaceFile(root + "/home/canary", "alive"));
        a = QFile::encodeName(program.copyOfProgram("A"));
        b = QFile::encodeName(program.copyOfProgram(QFile::decodeName(testsupport::trapName)));
    }

    Launch& start(const QByteArray& executable, const QStringList& arguments, const QByteArray& answer,
                  const QByteArray& tmp = {}) {
        return program.start(arguments, QFile::decodeName(executable),
                             {{"ONDALINE_REPONSE_DESINSTALLATION", QString::fromLatin1(answer)},
                              {"TMPDIR", QFile::decodeName(tmp.isEmpty() ? root + "/tmp" : tmp)}});
    }
    // A running instance registered by "/n".
    Launch& registerProgram(const QByteArray& executable, const QByteArray& answer) {
        Launch& l = start(executable, {"/n"}, answer);
        EXPECT_TRUE(waitFor(l, "registered"));
        EXPECT_TRUE(waitFor(l, "start sequence done"));
        return l;
    }
    static bool waitFor(const Launch& l, const QByteArray& line) { return l.waitFor(line, 1, deadlineMs); }
    static bool exitsWithZero(const Launch& l) { return l.endsWithZero(deadlineMs); }

    QByteArray data(const QByteArray& executable) const {
        return root + "/config/Ondaline Plugin RDS/" + InstallationCode(FolderOf(executable)) + '/';
    }
    QByteArray record(const QByteArray& executable) const {
        return root + "/data/Ondaline Plugin RDS/installed/Ondaline Plugin RDS_" +
               InstallationCode(FolderOf(executable)) + ".ini";
    }
    QByteArray desktopLauncher() const { return root + "/home/Bureau/Ondaline Plugin RDS.desktop"; }
    QByteArray menuLauncher() const { return root + "/data/applications/Ondaline Plugin RDS.desktop"; }
    QByteArray readPending(const QByteArray& path) const { return platform::readWholeFile(path).bytes; }
    bool exists(const QByteArray& path) const { return platform::pathExists(path); }
    bool started(const QByteArray& launcher, const QByteArray& executable) const {
        return readPending(launcher).contains("\nExec=" + platform::desktopExec({executable}) + '\n');
    }
    // Every trace of the registrations: launchers, icon and records.
    QMap<QByteArray, QByteArray> registrations() const {
        auto everything = testsupport::fileTree(root + "/data");
        everything.insert(testsupport::fileTree(root + "/home/Bureau"));
        return everything;
    }
    void nothingWasInjected() const {
        for (const char* marker : testsupport::trapMarkers)
            for (const QByteArray& either : {root + "/tmp/", root + '/', FolderOf(a), root + "/home/"})
                EXPECT_FALSE(exists(either + marker)) << either.constData() << marker;
        EXPECT_EQ(readPending(root + "/home/canary"), "alive");
    }

    // The data folders are the copies' to make: an uninstall must leave none.
    testsupport::RealProgram program{testsupport::RealProgram::DataFolder::Absent};
    const QByteArray root = QFile::encodeName(program.dir().path());
    QByteArray a, b;
};

TEST_F(InstallationE2eTest, TwoCopiesAreRegisteredThenUninstalledOneAfterTheOtherAndRemoveThemselves) {
    Launch& instanceA = registerProgram(a, "oui");
    EXPECT_TRUE(started(desktopLauncher(), a));
    EXPECT_TRUE(started(menuLauncher(), a));
    EXPECT_TRUE(readPending(record(a)).contains("UninstallString=" + platform::desktopExec({a}) + " /U\n"));
    struct stat info {};
    ASSERT_EQ(::stat(desktopLauncher().constData(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    Launch& instanceB = registerProgram(b, "non");
    EXPECT_TRUE(started(desktopLauncher(), b));
    EXPECT_TRUE(started(menuLauncher(), b));
    EXPECT_TRUE(exists(record(a)));
    EXPECT_TRUE(readPending(record(b)).contains("InstallLocation=" + platform::desktopString(FolderOf(b)) + '\n'));
    const auto registered = registrations();

    // "/n" handed to a running instance registers nothing; "/u" declined in it changes nothing.
    ASSERT_TRUE(exitsWithZero(start(b, {"/n"}, "oui")));
    EXPECT_TRUE(waitFor(instanceB, "handoff OK"));
    ASSERT_TRUE(exitsWithZero(start(b, {"/U"}, "oui")));
    EXPECT_TRUE(waitFor(instanceB, "uninstall declined"));
    EXPECT_EQ(instanceB.process().state(), QProcess::Running);
    EXPECT_EQ(registrations(), registered);
    EXPECT_TRUE(exists(data(b)));

    // Registered again: the same files.
    instanceB.stop();
    instanceA.stop();
    Launch& instanceA2 = registerProgram(a, "oui");
    Launch& stillB = registerProgram(b, "non");
    EXPECT_EQ(registrations(), registered);

    // Uninstalling a through its running instance: a's traces go, b's stay, and so do b's launchers.
    ASSERT_TRUE(exitsWithZero(start(a, {"/u"}, "non")));
    EXPECT_TRUE(exitsWithZero(instanceA2));
    EXPECT_TRUE(waitFor(instanceA2, "self-removal started"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !exists(FolderOf(a)); }, deadlineMs));
    EXPECT_FALSE(exists(data(a))); // and not written again by a close path
    EXPECT_FALSE(exists(record(a)));
    EXPECT_TRUE(exists(data(b)));
    EXPECT_TRUE(exists(record(b)));
    EXPECT_TRUE(started(desktopLauncher(), b));
    EXPECT_TRUE(started(menuLauncher(), b));
    EXPECT_TRUE(exists(root + "/data/Ondaline Plugin RDS/ondaline-plugin-rds.svg"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(program.dir().filePath("tmp")).isEmpty(); }, deadlineMs));

    // Uninstalling b without a running instance: declined first, then confirmed.
    stillB.stop();
    const auto before = testsupport::fileTree(root);
    Launch& refusal = start(b, {"/u"}, "non");
    ASSERT_TRUE(exitsWithZero(refusal));
    EXPECT_TRUE(waitFor(refusal, "uninstall declined"));
    auto after = testsupport::fileTree(root);
    after.remove(QFile::encodeName(refusal.tracePath()).mid(root.size() + 1));
    EXPECT_EQ(after, before);

    Launch& end = start(b, {"/u"}, "oui");
    ASSERT_TRUE(exitsWithZero(end));
    EXPECT_FALSE(end.trace().contains("instance"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !exists(FolderOf(b)); }, deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(program.dir().filePath("tmp")).isEmpty(); }, deadlineMs));
    for (const QByteArray& gone :
         {desktopLauncher(), menuLauncher(), root + "/config/Ondaline Plugin RDS", root + "/data/Ondaline Plugin RDS"})
        EXPECT_FALSE(exists(gone)) << gone.constData();
    EXPECT_TRUE(exists(root + "/home/Bureau"));
    nothingWasInjected();
}

TEST_F(InstallationE2eTest, WithoutAWritableTemporaryFolderTheUninstallStillRemovesWhatItCan) {
    registerProgram(a, "non").stop();
    ASSERT_TRUE(platform::replaceFile(data(a) + "notes.txt", "mine"));
    Launch& end = start(a, {"/u"}, "oui", root + "/missing");
    ASSERT_TRUE(exitsWithZero(end));
    EXPECT_TRUE(waitFor(end, "self-removal not started"));
    EXPECT_TRUE(exists(a)); // nothing could remove it
    EXPECT_FALSE(exists(record(a)));
    EXPECT_FALSE(exists(desktopLauncher()));
    EXPECT_FALSE(exists(menuLauncher()));
    EXPECT_FALSE(exists(data(a) + "ondaline-plugin-rds.ini"));
    EXPECT_EQ(readPending(data(a) + "notes.txt"), "mine");
}

} // namespace
