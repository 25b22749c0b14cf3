// Shortcuts written to real files: the file name rule, the launcher text and the internet shortcut.

#include "core/shortcut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the whole file at a byte path and gives an empty array when it cannot be opened, so a
// missing file compares equal to "" instead of stopping the test.
QByteArray readPending(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Extensions are matched without regard to case, and only on the last path component: ".lnk" is
// not one of the two, so it gets ".desktop" appended, and "/d.url/x" does too because ".url" sits
// on the folder.
TEST(ShortcutTest, TheFileNameGetsTheLauncherExtensionUnlessItHasALauncherOrInternetOne) {
    const std::pair<QByteArray, QByteArray> rows[] = {
        {"/d/Ondaline Plugin RDS", "/d/Ondaline Plugin RDS.desktop"},
        {"/d/x.desktop", "/d/x.desktop"},
        {"/d/x.DeskTop", "/d/x.DeskTop"},
        {"/d/site.url", "/d/site.url"},
        {"/d/site.URL", "/d/site.URL"},
        {"/d/x.lnk", "/d/x.lnk.desktop"},
        {"/d.url/x", "/d.url/x.desktop"},
    };
    for (const auto& [file, expected] : rows)
        EXPECT_EQ(ShortcutFileName(file), expected) << file.constData();
}

TEST(ShortcutTest, ALauncherStartsTheTargetAndShowsTheDescriptionInUtf8) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    // The description is given in Windows-1252 and comes out as UTF-8 in Comment (0xE9 becomes C3
    // A9); the target, which holds a space, and each argument are quoted one by one in Exec.
    ASSERT_TRUE(CreerRaccourci("/opt/a b/prog", base + "/Radio", "Radio D\xE9mo 1.0.0.0", {"/x"}, "/i/icon.svg"));
    EXPECT_EQ(readPending(base + "/Radio.desktop"), "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Radio\n"
                                                    "Comment=Radio D\xC3\xA9mo 1.0.0.0\nExec=\"/opt/a b/prog\" \"/x\"\n"
                                                    "Icon=/i/icon.svg\nTerminal=false\n");
    // The command text is the same quoted string that the Exec line holds.
    EXPECT_EQ(ShortcutCommand("/opt/a b/prog", {"/x"}), "\"/opt/a b/prog\" \"/x\"");

    // Written again over an older one.
    ASSERT_TRUE(CreerRaccourci("/p", base + "/Radio.desktop", "d"));
    // A name that already ends in ".desktop" is used as it stands, so the earlier Radio.desktop is
    // overwritten.
    EXPECT_TRUE(readPending(base + "/Radio.desktop").contains("\nExec=\"/p\"\n"));
    // Exactly one file remains, so the rewrite leaves no second or renamed copy beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Radio.desktop"}));
}

// Launchers are UTF-8 text: desktops reject one naming a path that is not, so none is written.
TEST(ShortcutTest, ALauncherOfAPathThatIsNotUtf8IsRefused) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    struct Row {
        const char* name;
        QByteArray target;
        QList<QByteArray> arguments;
        QByteArray icon;
    };
    // Each row breaks UTF-8 in exactly one place (a lone 0xE9 or 0xFF byte), so the name says
    // which check refused it.
    const Row rows[] = {
        {"target", "/opt/R\xE9gie/prog", {}, {}},
        {"argument", "/opt/prog", {"/x\xFF"}, {}},
        {"icon", "/opt/prog", {}, "/i/\xE9.svg"},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(LauncherPossible(row.target, row.arguments, row.icon)) << row.name;
        EXPECT_FALSE(CreerRaccourci(row.target, base + "/Radio", "d", row.arguments, row.icon)) << row.name;
        // The folder is still empty after every refused row, so the check runs before any file is
        // opened.
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << row.name;
    }
    // The same letter, written as its two-byte UTF-8 sequence, is accepted.
    EXPECT_TRUE(LauncherPossible("/opt/R\xC3\xA9gie/prog", {"/n"}, "/i/icon.svg"));
    // An internet shortcut is an INI file of its own: no such rule.
    EXPECT_TRUE(CreerRaccourci("https://example.org/\xE9", base + "/Site.url", "d"));
}

TEST(ShortcutTest, AnInternetShortcutHoldsItsAddress) {
    QTemporaryDir dir;
    // An upper-case ".URL" still selects the internet form. The description never appears in it,
    // and its lines end with CR LF.
    const QByteArray file = QFile::encodeName(dir.filePath("Site.URL"));
    ASSERT_TRUE(CreerRaccourci("https://example.org/", file, "ignored"));
    EXPECT_EQ(readPending(file), "[InternetShortcut]\r\nURL=https://example.org/\r\n");
}

TEST(ShortcutTest, AFolderThatCannotTakeTheFileGivesFalse) {
    QTemporaryDir dir;
    // A parent folder that does not exist is not created, and both kinds of shortcut report
    // failure.
    EXPECT_FALSE(CreerRaccourci("/p", QFile::encodeName(dir.filePath("missing/x")), "d"));
    EXPECT_FALSE(CreerRaccourci("/p", QFile::encodeName(dir.filePath("missing/x.url")), "d"));
}

} // namespace
