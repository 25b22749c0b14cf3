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

QByteArray readPending(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QByteArray& path, const QByteArray& bytes) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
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
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=N\nComment=C 1.0\nExec=\"/p\"\n"
              "Icon=/i.svg\nTerminal=false\n");
    EXPECT_TRUE(desktopLauncherText("N", "C", "\"/p\"", {}, "Audio;").contains("\nCategories=Audio;\n"));
    EXPECT_FALSE(desktopLauncherText("N", "C", "\"/p\"", {}).contains("Categories="));
    EXPECT_FALSE(desktopLauncherText("N", "C", "\"/p\"", {}).contains("Icon="));
}

// GLib looks for the program before it undoes "%%": a program path holding "%" goes through /bin/sh as an
// argument, the path of any other is the program itself.
TEST(DesktopEntryTest, AProgramPathHoldingPercentIsStartedThroughTheShell) {
    EXPECT_EQ(desktopExec({"/a%b/p", "/n"}),
              "/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"/a%%b/p\" \"/n\"");
    EXPECT_EQ(desktopExec({"/a b/p", "50%"}), "\"/a b/p\" \"50%%\"");
}

// The program: a script that writes the path it was started as and its arguments into a report file, in a
// folder with every awkward character ("%" included).
TEST(DesktopEntryTest, GioStartsTheQuotedProgramWhateverItsFolderIsCalled) {
    if (QStandardPaths::findExecutable("gio").isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    for (const QByteArray& name :
         {QByteArray(testsupport::trapName), QByteArray(testsupport::trapName).replace("%f", "f")}) {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray folder = root + '/' + name;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray program = folder + "/prog";
        const QByteArray report = root + "/rapport";
        ASSERT_TRUE(write(program, "#!/bin/sh\nprintf '%s|%s|%s|%s' \"$0\" \"$#\" \"$1\" \"$2\" > '" + report + "'\n"));
        ASSERT_EQ(::chmod(program.constData(), 0755), 0);
        const QByteArray launcher = root + "/l.desktop";
        ASSERT_TRUE(write(launcher, desktopLauncherText("L", "c", desktopExec({program, "/n", "50% %f $x"}), {})));

        QProcess gio;
        gio.setWorkingDirectory(dir.path());
        gio.start("gio", {"launch", QFile::decodeName(launcher)});
        ASSERT_TRUE(gio.waitForFinished(30000));
        EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().constData();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !readPending(report).isEmpty(); }, 30000)) << name.constData();
        EXPECT_EQ(readPending(report), program + "|2|/n|50% %f $x");
        for (const char* marker : testsupport::trapMarkers)
            EXPECT_FALSE(QFile::exists(dir.filePath(marker))) << marker;
    }
}

TEST(DesktopEntryTest, Utf8IsTold) {
    EXPECT_TRUE(isValidUtf8("/home/r\xC3\xA9gie/prog"));
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_FALSE(isValidUtf8("/home/r\xE9gie/prog"));
    EXPECT_FALSE(isValidUtf8("/home/\xC3"));
}

TEST(DesktopEntryTest, ALauncherMarkedTrustedBecomesExecutable) {
    QTemporaryDir dir;
    const QByteArray launcher = QFile::encodeName(dir.filePath("l.desktop"));
    ASSERT_TRUE(write(launcher, "[Desktop Entry]\n"));
    ASSERT_EQ(::chmod(launcher.constData(), 0640), 0);
    markLauncherTrusted(launcher);
    struct stat info {};
    ASSERT_EQ(::stat(launcher.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    markLauncherTrusted(launcher + ".missing"); // nothing to do, nothing raised
}

} // namespace
