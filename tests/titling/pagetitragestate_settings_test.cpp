// The titling settings: what Com_CommandeChange writes and when, what the start restores, and the list of
// title sources (restored source, scanner results).

#include "pagetitragestate_fixture.h"

#include "core/inidocument.h"

#include <QDir>

namespace {

using testsupport::Queued;
using testsupport::writeBytes;

class TitrageSettingsTest : public testsupport::TitrageTest {
protected:
    // The settings file's non-blank lines.
    QByteArrayList settingsLines() const {
        QFile file(QFile::decodeName(reglages.Chemin()));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QByteArrayList lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
        return lines;
    }
};

TEST_F(TitrageSettingsTest, SavingWritesItsKeysInOrderThenRunsTheFlow) {
    const QByteArray title = path("Mes titres \"live\" \xE9t\xE9.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    titrage.SelectionnerSource(titrage.AjouterSource(title));
    titrage.setCommande(" PS_TEXT ");
    titrage.setPrefixe(" RADIO ");
    titrage.setOptions({true, false, true, false});
    port.Open();
    titrage.Com_CommandeChange();
    EXPECT_EQ(settingsLines(),
              (QByteArrayList{"[COM]", "Commande=\xFE PS_TEXT \xFE", "[Titrage]", "Source=" + title,
                              "Prefixe=\xFE RADIO \xFE", "Majuscules=1", "Accents=0", "Nettoyer=1", "Tronquer=0"}));
    EXPECT_EQ(titrage.NotificationODL.FileName(), title);
    EXPECT_EQ(queued,
              (std::vector<Queued>{{"PS_TEXT=RADIO SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));

    // What was saved comes back at the next start, blanks of the template and prefix included.
    TTitrage next(port, queue, envoi, reglages, state);
    next.RestaurerSource(reglages);
    next.RestaurerCommande(reglages);
    next.RestaurerPrefixeEtOptions(reglages);
    EXPECT_EQ(next.Source(), title);
    EXPECT_EQ(next.Commande(), " PS_TEXT ");
    EXPECT_EQ(next.Prefixe(), " RADIO ");
    EXPECT_EQ(next.Options(), (OptionsTitrage{true, false, true, false}));
}

TEST_F(TitrageSettingsTest, NothingIsSavedOrSentWhileLoadingOrUninstalling) {
    struct Row {
        const char* name;
        bool loading;
        bool uninstalling;
    };
    const Row rows[] = {{"loading", true, false}, {"uninstalling", false, true}};
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    titrage.SelectionnerSource(titrage.AjouterSource(title));
    port.Open();
    for (const Row& row : rows) {
        titrage.ChargementEnCours = [&] { return row.loading; };
        if (row.uninstalling) state.ConfirmUninstall();
        titrage.Com_CommandeChange();
        EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin()))) << row.name;
        EXPECT_TRUE(queued.empty()) << row.name;
        EXPECT_TRUE(titrage.NotificationODL.FileName().isEmpty()) << row.name << ": the watcher was armed";
    }
}

TEST_F(TitrageSettingsTest, AFailedSaveIsReportedAndTheFlowDoesNotRun) {
    reglages = FichierIni(path("no such folder/settings.ini"));
    port.Open();
    EXPECT_THROW(titrage.Com_CommandeChange(), EIniWrite);
    EXPECT_TRUE(queued.empty());
}

TEST_F(TitrageSettingsTest, StoredValuesAndDefaultsAtStart) {
    struct Row {
        const char* name;
        QByteArray ini;
        QByteArray commande;
        QByteArray prefixe;
        OptionsTitrage options;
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
        ASSERT_TRUE(writeBytes(reglages.Chemin(), row.ini));
        TTitrage restored(port, queue, envoi, reglages, state);
        restored.RestaurerCommande(reglages);
        restored.RestaurerPrefixeEtOptions(reglages);
        EXPECT_EQ(restored.Commande(), row.commande) << row.name;
        EXPECT_EQ(restored.Prefixe(), row.prefixe) << row.name;
        EXPECT_EQ(restored.Options(), row.options) << row.name;
    }
}

TEST_F(TitrageSettingsTest, TheStoredSourceJoinsTheListOnceAndIsSelected) {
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
        ASSERT_TRUE(writeBytes(reglages.Chemin(), "[Titrage]\r\nSource=" + row.stored + "\r\n"));
        TTitrage restored(port, queue, envoi, reglages, state);
        for (const QByteArray& listed : row.listed)
            restored.ScruteFichier(&restored.Scrute, listed);
        restored.RestaurerSource(reglages);
        EXPECT_EQ(restored.Sources(), row.list) << row.name;
        EXPECT_EQ(restored.Source(), row.selected) << row.name;
    }
}

TEST_F(TitrageSettingsTest, TheScannerListsTheHostsTitleFilesOneLevelDeep) {
    const QByteArray appData = path("config/");
    for (const char* sub : {"config", "config/Ondaline", "config/Ondaline/profil", "config/Ondaline/profil/old"})
        ASSERT_EQ(::mkdir(path(sub).constData(), 0755), 0);
    for (const char* file : {"config/Ondaline/Ondaline.txt", "config/Ondaline/profil/Ondaline.txt",
                             "config/Ondaline/profil/old/Ondaline.txt", "config/Ondaline/other.txt"})
        ASSERT_TRUE(writeBytes(path(file), "x"));
    titrage.ScruterSources(appData);
    EXPECT_EQ(titrage.Sources(),
              (QByteArrayList{path("config/Ondaline/Ondaline.txt"), path("config/Ondaline/profil/Ondaline.txt")}));
    EXPECT_TRUE(titrage.Source().isEmpty());

    TTitrage none(port, queue, envoi, reglages, state);
    none.ScruterSources(path("nothing here/"));
    EXPECT_TRUE(none.Sources().isEmpty());
}

} // namespace
