// Launcher values and their escapes, checked against GLib's own launcher code (gio launch): a launcher of a
// program in a folder with every awkward character starts that very program, with nothing else run.

#include "platform/desktop_entry.h"
#include "support/trap_name.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray lire(const QByteArray& chemin) {
    QFile f(QFile::decodeName(chemin));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ecrire(const QByteArray& chemin, const QByteArray& octets) {
    QFile f(QFile::decodeName(chemin));
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

TEST(DesktopEntryTest, ValuesAreEscapedByTheStringRulesThenTheExecQuotingRules) {
    struct Row {
        QByteArray raw, string, execArgument;
    };
    const Row rows[] = {
        {"/opt/rds/prog", "/opt/rds/prog", "\"/opt/rds/prog\""},
        {"/a b/p", "/a b/p", "\"/a b/p\""},
        {" lead", "\\slead", "\" lead\""},
        {"a\\b", "a\\\\b", "\"a\\\\b\""},
        {"l1\nl2\tt\rr", "l1\\nl2\\tt\\rr", "\"l1\nl2\tt\rr\""},
        {"$HOME `id` \"q\" 'q'", "$HOME `id` \"q\" 'q'", "\"\\$HOME \\`id\\` \\\"q\\\" 'q'\""},
        {"50% %f", "50% %f", "\"50%% %%f\""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(desktopString(row.raw), row.string) << row.raw.constData();
        EXPECT_EQ(desktopExecArgument(row.raw), row.execArgument) << row.raw.constData();
    }
    // In the file, the backslash of the quoting is itself escaped: four for one backslash of the path.
    EXPECT_EQ(desktopExec({"/a\\b", "/U"}), "\"/a\\\\\\\\b\" \"/U\"");
    EXPECT_EQ(desktopExec({"/x$y"}), "\"/x\\\\$y\"");
}

TEST(DesktopEntryTest, KeyFileAndLauncherTexts) {
    EXPECT_EQ(keyFileText("G", {{"A", "1"}, {"B", "x\ny"}}), "[G]\nA=1\nB=x\\ny\n");
    EXPECT_EQ(desktopLauncherText("N", "C 1.0", "\"/p\"", "/i.svg"),
              "[Desktop Entry]\nType=Application\nVersion=1.5\nName=N\nComment=C 1.0\nExec=\"/p\"\n"
              "Icon=/i.svg\nTerminal=false\n");
    EXPECT_FALSE(desktopLauncherText("N", "C", "\"/p\"", {}).contains("Icon="));
}

// The program: a script that writes the path it was started as into a report file. GLib looks for the
// program before it undoes the "%%" of a path holding "%" (it then finds none), so the name here has none;
// the escape itself is checked above.
TEST(DesktopEntryTest, GioStartsTheQuotedProgramWhateverItsFolderIsCalled) {
    if (QStandardPaths::findExecutable("gio").isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    QTemporaryDir dir;
    const QByteArray racine = QFile::encodeName(dir.path());
    const QByteArray dossier = racine + '/' + QByteArray(testsupport::nomPiege).replace("%f", "f");
    ASSERT_EQ(::mkdir(dossier.constData(), 0755), 0);
    const QByteArray programme = dossier + "/prog";
    const QByteArray rapport = racine + "/rapport";
    ASSERT_TRUE(ecrire(programme, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + rapport + "'\n"));
    ASSERT_EQ(::chmod(programme.constData(), 0755), 0);
    const QByteArray lanceur = racine + "/l.desktop";
    ASSERT_TRUE(ecrire(lanceur, desktopLauncherText("L", "c", desktopExec({programme}), {})));

    QProcess gio;
    gio.setWorkingDirectory(dir.path());
    gio.start("gio", {"launch", QFile::decodeName(lanceur)});
    ASSERT_TRUE(gio.waitForFinished(30000));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !lire(rapport).isEmpty(); }, 30000));
    EXPECT_EQ(lire(rapport), programme + "|0");
    for (const char* marqueur : testsupport::marqueursPiege)
        EXPECT_FALSE(QFile::exists(dir.filePath(marqueur))) << marqueur;
}

TEST(DesktopEntryTest, ALauncherMarkedTrustedBecomesExecutable) {
    QTemporaryDir dir;
    const QByteArray lanceur = QFile::encodeName(dir.filePath("l.desktop"));
    ASSERT_TRUE(ecrire(lanceur, "[Desktop Entry]\n"));
    ASSERT_EQ(::chmod(lanceur.constData(), 0640), 0);
    markLauncherTrusted(lanceur);
    struct stat info {};
    ASSERT_EQ(::stat(lanceur.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    markLauncherTrusted(lanceur + ".missing"); // nothing to do, nothing raised
}

} // namespace
