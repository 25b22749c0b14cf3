// Shortcuts written to real files: the file name rule, the launcher text and the internet shortcut.

#include "core/shortcut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray lire(const QByteArray& chemin) {
    QFile f(QFile::decodeName(chemin));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RaccourciTest, TheFileNameGetsTheLauncherExtensionUnlessItHasALauncherOrInternetOne) {
    const std::pair<QByteArray, QByteArray> rows[] = {
        {"/d/Ondaline Plugin RDS", "/d/Ondaline Plugin RDS.desktop"},
        {"/d/x.desktop", "/d/x.desktop"},
        {"/d/x.DeskTop", "/d/x.DeskTop"},
        {"/d/site.url", "/d/site.url"},
        {"/d/site.URL", "/d/site.URL"},
        {"/d/x.lnk", "/d/x.lnk.desktop"},
        {"/d.url/x", "/d.url/x.desktop"},
    };
    for (const auto& [fichier, attendu] : rows)
        EXPECT_EQ(NomRaccourci(fichier), attendu) << fichier.constData();
}

TEST(RaccourciTest, ALauncherStartsTheTargetAndShowsTheDescriptionInUtf8) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_TRUE(CreerRaccourci("/opt/a b/prog", base + "/Radio", "Radio D\xE9mo 1.0.0.0", {"/x"}, "/i/icon.svg"));
    EXPECT_EQ(lire(base + "/Radio.desktop"), "[Desktop Entry]\nType=Application\nVersion=1.5\nName=Radio\n"
                                             "Comment=Radio D\xC3\xA9mo 1.0.0.0\nExec=\"/opt/a b/prog\" \"/x\"\n"
                                             "Icon=/i/icon.svg\nTerminal=false\n");
    EXPECT_EQ(CommandeRaccourci("/opt/a b/prog", {"/x"}), "\"/opt/a b/prog\" \"/x\"");

    // Written again over an older one.
    ASSERT_TRUE(CreerRaccourci("/p", base + "/Radio.desktop", "d"));
    EXPECT_TRUE(lire(base + "/Radio.desktop").contains("\nExec=\"/p\"\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Radio.desktop"}));
}

TEST(RaccourciTest, AnInternetShortcutHoldsItsAddress) {
    QTemporaryDir dir;
    const QByteArray fichier = QFile::encodeName(dir.filePath("Site.URL"));
    ASSERT_TRUE(CreerRaccourci("https://example.org/", fichier, "ignored"));
    EXPECT_EQ(lire(fichier), "[InternetShortcut]\r\nURL=https://example.org/\r\n");
}

TEST(RaccourciTest, AFolderThatCannotTakeTheFileGivesFalse) {
    QTemporaryDir dir;
    EXPECT_FALSE(CreerRaccourci("/p", QFile::encodeName(dir.filePath("missing/x")), "d"));
    EXPECT_FALSE(CreerRaccourci("/p", QFile::encodeName(dir.filePath("missing/x.url")), "d"));
}

} // namespace
