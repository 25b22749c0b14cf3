// The titling steps of the main window's start on the offscreen platform: the host's title files are listed,
// the stored titling settings restored without being written back, and the title flow runs once at the end.

#include "app/dossier_donnees.h"
#include "app/widgets/todlpluginrds.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "support/files.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/titre_programme.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;
using testsupport::writeBytes;

class WindowTitlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QFile::encodeName(dir.path());
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(root + "/config/Ondaline/profil")));
    }
    void TearDown() override { window.reset(); }

    QByteArray settingsPath() const { return SettingsPath(fenv.dossierDonnees(), ExecutablePath()); }

    void start() {
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        window->FormCreate();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    }

    QTemporaryDir dir;
    QByteArray root;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    std::unique_ptr<TODLPluginRDS> window;
};

TEST_F(WindowTitlingTest, StartListsRestoresAndRunsTheTitleFlow) {
    const QByteArray hostFile = root + "/config/Ondaline/Ondaline.txt";
    const QByteArray profileFile = root + "/config/Ondaline/profil/Ondaline.txt";
    const QByteArray storedFile = root + "/Mon titre.txt";
    ASSERT_TRUE(writeBytes(hostFile, "Host\r\n"));
    ASSERT_TRUE(writeBytes(profileFile, "Profile\r\n"));
    ASSERT_TRUE(writeBytes(storedFile, "Rock & Roll\r\n"));
    const QByteArray stored = "[Titrage]\r\nSource=" + storedFile +
                              "\r\nPrefixe=\xFE\xFE"
                              "Radio \xFE\r\nMajuscules=0\r\n"
                              "[COM]\r\nCommande=\xFE RT_TEXT \xFE\r\n";
    ASSERT_TRUE(writeBytes(settingsPath(), stored));
    start();

    PageTitrageState& titling = window->Titling;
    EXPECT_EQ(titling.Sources(), (QByteArrayList{hostFile, profileFile, storedFile}));
    EXPECT_EQ(titling.Source(), storedFile);
    EXPECT_EQ(window->pageTitrage->Titrage_Source->currentText(), QFile::decodeName(storedFile));
    EXPECT_EQ(titling.Commande(), " RT_TEXT ");
    EXPECT_EQ(window->pageTitrage->Titrage_Prefixe->text(), "Radio ");
    EXPECT_EQ(titling.Options(), (TitlingOptions{false, true, true, true}));
    // Step 11 ran with everything restored: watcher armed on the source, title shown.
    EXPECT_EQ(titling.NotificationODL.FileName(), storedFile);
    EXPECT_TRUE(titling.NotificationODL.Active());
    EXPECT_EQ(window->pageTitrage->Titre_Courant->text(), "Radio Rock & Roll");
    // Restoring wrote nothing of the titling settings back.
    IniFile settings(settingsPath());
    EXPECT_EQ(settings.KeyNames(settings::Titling), (QByteArrayList{"Source", "Prefixe", "Majuscules"}));
    EXPECT_EQ(settings.ReadString(settings::CommandTemplate.section(), settings::CommandTemplate.key()),
              "\xFE RT_TEXT \xFE");

    // The watcher runs in the window: a new title shows, and with the port closed nothing is queued.
    ASSERT_TRUE(writeBytes(storedFile, "Next\r\n"));
    EXPECT_TRUE(waitUntil([&] { return window->pageTitrage->Titre_Courant->text() == "Radio Next"; }));
    EXPECT_TRUE(window->FileEnvoi.isEmpty());
}

TEST_F(WindowTitlingTest, WithoutTheHostsFolderOrStoredSourceTheListStaysEmpty) {
    ASSERT_TRUE(QDir(QFile::decodeName(root + "/config/Ondaline")).removeRecursively());
    start();
    EXPECT_TRUE(window->Titling.Sources().isEmpty());
    EXPECT_EQ(window->Titling.Commande(), "PS_TEXT");
    EXPECT_EQ(window->pageTitrage->Titre_Courant->text(), QString::fromUtf8("(indéfini)"));
    EXPECT_FALSE(window->Titling.NotificationODL.Active());
}

} // namespace
