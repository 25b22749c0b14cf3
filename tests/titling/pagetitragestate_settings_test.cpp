// The titling settings: what Com_CommandeChange writes and when, what the start restores, and the list of
// title sources (restored source, scanner results).

#include "pagetitragestate_fixture.h"

#include "core/inidocument.h"

#include <QDir>

namespace {

using testsupport::Queued;
using testsupport::writeBytes;

class TitlingSettingsTest : public testsupport::TitlingTest {
protected:
    // The settings file's non-blank lines.
    QByteArrayList settingsLines() const {
        QFile file(QFile::decodeName(settings.Path()));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QByteArrayList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
        return lines;
    }
};

TEST_F(TitlingSettingsTest, SavingWritesItsKeysInOrderThenRunsTheFlow) {
    const QByteArray title = path("Mes titres \"live\" \xE9t\xE9.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    titling.SelectSource(titling.AddSource(title));
    titling.setCommand(" PS_TEXT ");
    titling.setPrefix(" RADIO ");
    titling.setOptions({true, false, true, false});
    port.Open();
    titling.Com_CommandeChange();
    EXPECT_EQ(settingsLines(),
              (QByteArrayList{"[COM]", "Commande=\xFE PS_TEXT \xFE", "[Titrage]", "Source=" + title,
                              "Prefixe=\xFE RADIO \xFE", "Majuscules=1", "Accents=0", "Nettoyer=1", "Tronquer=0"}));
    EXPECT_EQ(titling.NotificationODL.FileName(), title);
    EXPECT_EQ(queued,
              (std::vector<Queued>{{"PS_TEXT=RADIO SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));

    // What was saved comes back at the next start, blanks of the template and prefix included.
    PageTitrageState next(port, queue, sendSettings, settings, state);
    next.RestoreSource(settings);
    next.RestoreCommand(settings);
    next.RestorePrefixAndOptions(settings);
    EXPECT_EQ(next.Source(), title);
    EXPECT_EQ(next.Commande(), " PS_TEXT ");
    EXPECT_EQ(next.Prefixe(), " RADIO ");
    EXPECT_EQ(next.Options(), (TitlingOptions{true, false, true, false}));
}

TEST_F(TitlingSettingsTest, NothingIsSavedOrSentWhileLoadingOrUninstalling) {
    struct Row {
        const char* name;
        bool loading;
        bool uninstalling;
    };
    const Row rows[] = {{"loading", true, false}, {"uninstalling", false, true}};
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    titling.SelectSource(titling.AddSource(title));
    port.Open();
    for (const Row& row : rows) {
        state.ChargementEnCours = row.loading;
        if (row.uninstalling) state.ConfirmUninstall();
        titling.Com_CommandeChange();
        EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path()))) << row.name;
        EXPECT_TRUE(queued.empty()) << row.name;
        EXPECT_TRUE(titling.NotificationODL.FileName().isEmpty()) << row.name << ": the watcher was armed";
    }
}

TEST_F(TitlingSettingsTest, AFailedSaveIsReportedAndTheFlowDoesNotRun) {
    settings = IniFile(path("no such folder/settings.ini"));
    port.Open();
    EXPECT_THROW(titling.Com_CommandeChange(), EIniWrite);
    EXPECT_TRUE(queued.empty());
}

TEST_F(TitlingSettingsTest, StoredValuesAndDefaultsAtStart) {
    struct Row {
        const char* name;
        QByteArray ini;
        QByteArray command;
        QByteArray prefix;
        TitlingOptions options;
    };
    const Row rows[] = {
        {"nothing stored", "", "PS_TEXT", "", {}},
        {"protected values lose every thorn",
         "[COM]\r\nCommande=\xFE RT\xFE_TEXT= \xFE\r\n[Titrage]\r\nPrefixe=\xFE Sur \xFE"
         "Air : \xFE\r\n",
         " RT_TEXT= ",
         " Sur Air : ",
         {}},
        {"options: zero, non-zero, not a number, hexadecimal",
         "[titrage]\r\nmajuscules=0\r\nAccents=2\r\nNettoyer=oui\r\nTronquer=0x0\r\n",
         "PS_TEXT",
         "",
         {false, true, true, false}},
        {"an empty template stays empty", "[COM]\r\nCommande=\xFE\xFE\r\n", "", "", {}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(writeBytes(settings.Path(), row.ini));
        PageTitrageState restored(port, queue, sendSettings, settings, state);
        restored.RestoreCommand(settings);
        restored.RestorePrefixAndOptions(settings);
        EXPECT_EQ(restored.Commande(), row.command) << row.name;
        EXPECT_EQ(restored.Prefixe(), row.prefix) << row.name;
        EXPECT_EQ(restored.Options(), row.options) << row.name;
    }
}

TEST_F(TitlingSettingsTest, TheStoredSourceJoinsTheListOnceAndIsSelected) {
    struct Row {
        const char* name;
        QByteArrayList listed;
        QByteArray stored;
        QByteArrayList list;
        QByteArray selected;
    };
    const Row rows[] = {
        {"nothing stored", {"/b/Ondaline.txt"}, "", {"/b/Ondaline.txt"}, ""},
        {"absent: added in sorted place",
         {"/a/Ondaline.txt", "/c/Ondaline.txt"},
         "/B/x.txt",
         {"/a/Ondaline.txt", "/B/x.txt", "/c/Ondaline.txt"},
         "/B/x.txt"},
        {"already listed", {"/a/Ondaline.txt"}, "/a/Ondaline.txt", {"/a/Ondaline.txt"}, "/a/Ondaline.txt"},
        {"listed with other case: another file",
         {"/a/Ondaline.txt"},
         "/a/ONDALINE.TXT",
         {"/a/Ondaline.txt", "/a/ONDALINE.TXT"},
         "/a/ONDALINE.TXT"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(writeBytes(settings.Path(), "[Titrage]\r\nSource=" + row.stored + "\r\n"));
        PageTitrageState restored(port, queue, sendSettings, settings, state);
        for (const QByteArray& listed : row.listed)
            restored.ScruteFichier(&restored.Scrute, listed);
        restored.RestoreSource(settings);
        EXPECT_EQ(restored.Sources(), row.list) << row.name;
        EXPECT_EQ(restored.Source(), row.selected) << row.name;
    }
}

TEST_F(TitlingSettingsTest, TheScannerListsTheHostsTitleFilesOneLevelDeep) {
    const QByteArray appData = path("config/");
    for (const char* sub : {"config", "config/Ondaline", "config/Ondaline/profil", "config/Ondaline/profil/old"})
        ASSERT_EQ(::mkdir(path(sub).constData(), 0755), 0);
    for (const char* file : {"config/Ondaline/Ondaline.txt", "config/Ondaline/profil/Ondaline.txt",
                             "config/Ondaline/profil/old/Ondaline.txt", "config/Ondaline/other.txt"})
        ASSERT_TRUE(writeBytes(path(file), "x"));
    titling.ScanSources(appData);
    EXPECT_EQ(titling.Sources(),
              (QByteArrayList{path("config/Ondaline/Ondaline.txt"), path("config/Ondaline/profil/Ondaline.txt")}));
    EXPECT_TRUE(titling.Source().isEmpty());

    PageTitrageState none(port, queue, sendSettings, settings, state);
    none.ScanSources(path("nothing here/"));
    EXPECT_TRUE(none.Sources().isEmpty());
}

// First use: nothing stored, so the host's own title file is the one to follow; a stored source always wins,
// and a profile's file is never taken for the host's.
TEST_F(TitlingSettingsTest, WithNothingStoredTheHostsOwnTitleFileIsChosen) {
    for (const char* sub : {"config", "config/Ondaline", "config/Ondaline/profil"})
        ASSERT_EQ(::mkdir(path(sub).constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(path("config/Ondaline/profil/Ondaline.txt"), "x"));
    titling.ScanSources(path("config/"));
    titling.RestoreSource(settings);
    EXPECT_TRUE(titling.Source().isEmpty()) << "a profile's file is not the host's";

    ASSERT_TRUE(writeBytes(path("config/Ondaline/Ondaline.txt"), "x"));
    PageTitrageState first(port, queue, sendSettings, settings, state);
    first.ScanSources(path("config/"));
    first.RestoreSource(settings);
    EXPECT_EQ(first.Source(), path("config/Ondaline/Ondaline.txt"));

    ASSERT_TRUE(writeBytes(settings.Path(), "[Titrage]\r\nSource=" + path("mine.txt") + "\r\n"));
    PageTitrageState stored(port, queue, sendSettings, settings, state);
    stored.ScanSources(path("config/"));
    stored.RestoreSource(settings);
    EXPECT_EQ(stored.Source(), path("mine.txt"));
}

} // namespace

namespace {

// An address saves how it is read, and the next start reads it back; a file source writes no such key.
TEST_F(TitlingSettingsTest, AnAddressSavesItsReadingSettingsAndAFileDoesNot) {
    const QByteArray address = "http://127.0.0.1:1/status";
    titling.SelectSource(titling.AddSource(address));
    titling.setNowPlaying({12, "now.text", "/live"});
    titling.Com_CommandeChange();
    EXPECT_TRUE(settingsLines().contains("Intervalle=12"));
    EXPECT_TRUE(settingsLines().contains("Champ=now.text"));
    EXPECT_TRUE(settingsLines().contains("Point de montage=/live"));
    EXPECT_TRUE(titling.NotificationODL.FileName().isEmpty()) << "an address arms no file watch";

    PageTitrageState next(port, queue, sendSettings, settings, state);
    next.RestoreSource(settings);
    EXPECT_EQ(next.Source(), address);
    EXPECT_EQ(next.NowPlaying(), (NowPlayingSettings{12, "now.text", "/live"}));

    QFile::remove(QFile::decodeName(settings.Path()));
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    titling.SelectSource(titling.AddSource(title));
    titling.Com_CommandeChange();
    for (const QByteArray& line : settingsLines())
        EXPECT_FALSE(line.startsWith("Intervalle") || line.startsWith("Champ") || line.startsWith("Point"))
            << line.constData();
    EXPECT_EQ(titling.NotificationODL.FileName(), title);
}

// A title from an address or a player is sent only once it is known: no empty title at the start.
TEST_F(TitlingSettingsTest, AnAddressSendsNothingBeforeItsFirstTitle) {
    port.Open();
    titling.SelectSource(titling.AddSource("http://127.0.0.1:1/now"));
    titling.Com_CommandeChange();
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(titling.CurrentTitle().caption, captions::Undefined);
}

} // namespace
