// The main window's tray icon, quit entry and stream name on the offscreen platform, with a stand-in
// notification area: the name drawn into the icon and naming the program, the quit question and its two
// answers, and closing on a desktop without a notification area.

#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/fake_notification_area.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "ui/stream_strip.h"
#include "ui/titre_programme.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"

#include <QAction>
#include <QLineEdit>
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
