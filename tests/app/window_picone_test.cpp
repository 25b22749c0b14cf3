// The main window's tray icon, quit entry and stream name on the offscreen platform, with a stand-in
// notification area: the name drawn into the icon and naming the program, the quit question and its two
// answers, and closing on a desktop without a notification area.

#include "app/installation.h"
#include "app/sessionautostart.h"
#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "platform/files.h"
#include "support/fake_notification_area.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "ui/stream_strip.h"
#include "ui/titre_programme.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray general = settings::General;

class WindowPIconeTest : public testing::Test {
protected:
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::FakeNotificationArea zone;
    std::unique_ptr<TODLPluginRDS> window;
    QByteArrayList questions;

    void TearDown() override { window.reset(); }

    void start(const QByteArray& name) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        IniFile(fenv.settingsPath()).WriteString(settings::Stream, settings::StreamName.key(), name);
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        window->ReplaceNotificationArea(&zone);
        window->FormCreate();
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->isVisible(); }));
    }
    void answer(bool yes) {
        window->Confirm = [this, yes](const QByteArray& question) {
            questions << question;
            return yes;
        };
    }
    void rename(const QString& name) { window->pageIntitule->Options_NomFlux->setText(name); }
    int frames() const { return window->ImageListe.Count() - streamstrip::FirstImage; }
};

TEST_F(WindowPIconeTest, TheStoredNameScrollsInTheIconAndNamesTheProgram) {
    start("Radio D\xE9mo");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Radio Démo - Ondaline Plugin RDS"));
    EXPECT_EQ(window->State.ApplicationTitle, "Plugin Radio D\xE9mo");
    EXPECT_EQ(window->MenuItem1->text(), QString::fromUtf8("Quitter Radio Démo"));
    EXPECT_EQ(zone.tip, QString::fromUtf8("Plugin Radio Démo"));
    EXPECT_GT(frames(), 1);
    EXPECT_EQ(window->PIcone.OrdreImageListAffiche(), streamstrip::Order(frames()));
    EXPECT_TRUE(window->PIcone.Animation());
    EXPECT_EQ(window->PIcone.IntervalAnimation(), 300);
    // The animation runs through the frames on its own.
    ASSERT_TRUE(testsupport::waitUntil([&] { return zone.icon.image >= streamstrip::FirstImage; }));
}

TEST_F(WindowPIconeTest, EachNameChangeRebuildsTheFramesAndABlankNameGivesThePlainIcon) {
    start("");
    EXPECT_EQ(window->State.ApplicationTitle, "Ondaline Plugin RDS");
    EXPECT_EQ(window->MenuItem1->text(), "Quitter");
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(TitreProgramme(true)));
    EXPECT_EQ(frames(), 0);
    EXPECT_FALSE(window->PIcone.Animation());

    rename("Jazz Radio Nord");
    const int longNames = frames();
    EXPECT_GT(longNames, 1);
    rename("I");
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(window->PIcone.OrdreImageListAffiche(), "2");
    rename("R&B");
    EXPECT_EQ(window->MenuItem1->text(), "Quitter R&&B"); // a menu shows "&&" as one "&"
    EXPECT_EQ(window->windowTitle(), "R&B - Ondaline Plugin RDS");

    rename("   ");
    EXPECT_EQ(frames(), 0);
    EXPECT_FALSE(window->PIcone.Animation());
    EXPECT_EQ(zone.icon.image, 1);
    EXPECT_EQ(zone.tip, "Ondaline Plugin RDS");
    EXPECT_EQ(window->MenuItem1->text(), "Quitter");
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadString(settings::Stream, settings::StreamName.key()), "");
}

TEST_F(WindowPIconeTest, AnsweringNoToTheQuitQuestionChangesNothing) {
    start("Radio & Co");
    answer(false);
    window->MenuItem1->trigger();
    ASSERT_EQ(questions.size(), 1);
    // The product with its version, whatever the stream name, its "&" doubled as in every caption.
    EXPECT_EQ(questions[0], QuitQuestion());
    EXPECT_TRUE(questions[0].startsWith("\rSouhaitez-vous r\xE9"
                                        "ellement stopper Ondaline Plugin RDS "));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->PIcone.ReduireSiFin);
}

TEST_F(WindowPIconeTest, AnsweringYesClosesForRealAfterSavingThePages) {
    start("Radio");
    window->ClasseurRDS->setCurrentIndex(5);
    IniFile(fenv.settingsPath()).DeleteKey(general, settings::InnerPage.key());
    answer(true);
    window->MenuItem1->trigger();
    EXPECT_FALSE(window->PIcone.ReduireSiFin);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadInteger(general, settings::InnerPage.key(), -1), 5);
}

TEST_F(WindowPIconeTest, TheEndOfTheSessionClosesAWindowHiddenInTheTray) {
    start("");
    window->ClasseurRDS->setCurrentIndex(4);
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(window->isVisible());
    IniFile(fenv.settingsPath()).DeleteKey(general, settings::InnerPage.key());
    // The close path runs for the hidden window too: the pages are written again.
    window->WMQueryEndSession();
    EXPECT_FALSE(window->PIcone.ReduireSiFin);
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadInteger(general, settings::InnerPage.key(), -1), 4);
}

// The menu is the icon's context menu, so hosts that show only that one (over D-Bus) have it too.
TEST_F(WindowPIconeTest, TheTrayMenuShowsAndHidesTheWindowAndQuits) {
    start("Radio");
    ASSERT_NE(window->showHideAction, nullptr);
    EXPECT_EQ(window->showHideAction->text(), "Afficher / Masquer");
    const QList<QAction*> entrees = window->PopupMenu2->actions();
    EXPECT_TRUE(entrees.contains(window->showHideAction));
    EXPECT_EQ(entrees.last(), window->MenuItem1); // quit last, away from the everyday entry

    window->showHideAction->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->PIcone.ReduireSiFin); // hidden, not quitting
    window->showHideAction->trigger();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowPIconeTest, ALeftClickOnTheIconTogglesTheWindow) {
    start("");
    window->PIcone.AreaCallback(TPiconeBarreTache::LeftButtonDown);
    EXPECT_FALSE(window->isVisible());
    window->PIcone.AreaCallback(TPiconeBarreTache::LeftButtonDown);
    EXPECT_TRUE(window->isVisible());
    // A minimised window comes back rather than going.
    window->showMinimized();
    window->PIcone.AreaCallback(TPiconeBarreTache::LeftButtonDown);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    // A double click, whose first press has toggled the window, always ends with it shown.
    for (const bool shown : {true, false}) {
        window->setVisible(shown);
        window->PIcone.AreaCallback(TPiconeBarreTache::LeftButtonDown);
        window->PIcone.AreaCallback(TPiconeBarreTache::LeftDoubleClick);
        EXPECT_TRUE(window->isVisible()) << "shown before: " << shown;
    }
    // The right click still opens the menu and leaves the window as it is.
    window->PIcone.AreaCallback(TPiconeBarreTache::RightButtonDown);
    EXPECT_EQ(zone.menus.size(), 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowPIconeTest, TheSessionStartOptionKeepsTheAutostartEntryInAgreement) {
    start("Radio");
    QCheckBox* box = window->pageIntitule->sessionStartBox;
    EXPECT_EQ(box->text(), QString::fromUtf8("Démarrer avec la session"));
    EXPECT_FALSE(box->isChecked());
    const QByteArray entry =
        SessionAutostart::entryPath(Installation::Describe(ExecutablePath(), fenv.dossierDonnees()));
    EXPECT_FALSE(platform::pathExists(entry));

    box->click();
    EXPECT_TRUE(settings::read(IniFile(fenv.settingsPath()), settings::SessionStart));
    EXPECT_TRUE(platform::pathExists(entry));
    box->click();
    EXPECT_FALSE(settings::read(IniFile(fenv.settingsPath()), settings::SessionStart));
    EXPECT_FALSE(platform::pathExists(entry));

    // The entry follows the stored option at each start: one removed by hand comes back.
    IniFile settings(fenv.settingsPath());
    settings::write(settings, settings::SessionStart, true);
    window.reset();
    start("Radio");
    EXPECT_TRUE(window->pageIntitule->sessionStartBox->isChecked());
    EXPECT_TRUE(platform::pathExists(entry));
}

TEST_F(WindowPIconeTest, StartedByTheSessionTheWindowStaysInTheTrayWhenThereIsOne) {
    for (const bool tray : {true, false}) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        zone.host = tray;
        window = std::make_unique<TODLPluginRDS>(SessionAutostart::StartArgument);
        window->ReplaceNotificationArea(&zone);
        window->FormCreate();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->isVisible(), !tray) << "tray " << tray;
        window.reset();
    }
}

TEST_F(WindowPIconeTest, WithoutANotificationAreaClosingTheWindowEndsTheProgram) {
    start("");
    EXPECT_FALSE(window->close()); // a tray to come back from: hidden
    EXPECT_FALSE(window->isVisible());
    window->show();
    zone.host = false;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

} // namespace
