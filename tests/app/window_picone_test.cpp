// The main window's tray icon, quit entry and stream name on the offscreen platform, with a stand-in
// notification area: the name drawn into the icon and naming the program, the quit question and its two
// answers, and closing on a desktop without a notification area.

#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/window_env.h"
#include "support/wait.h"
#include "support/fake_notification_area.h"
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

class FenetrePiconeTest : public testing::Test {
protected:
    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    testsupport::ZoneFactice zone;
    std::unique_ptr<TODLPluginRDS> fenetre;
    QByteArrayList questions;

    void TearDown() override { fenetre.reset(); }

    void start(const QByteArray& nom) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        FichierIni(fenv.settingsPath()).EcrireTexte(settings::Stream, settings::StreamName.key(), nom);
        fenetre = std::make_unique<TODLPluginRDS>(QByteArray());
        fenetre->RemplacerZone(&zone);
        fenetre->FormCreate();
        ASSERT_TRUE(testsupport::waitUntil([&] { return fenetre->isVisible(); }));
    }
    void repondre(bool oui) {
        fenetre->Confirmer = [this, oui](const QByteArray& question) {
            questions << question;
            return oui;
        };
    }
    void nommer(const QString& nom) { fenetre->pageIntitule->Options_NomFlux->setText(nom); }
    int cadres() const { return fenetre->ImageListe.Count() - bandeau::PremiereImage; }
};

TEST_F(FenetrePiconeTest, TheStoredNameScrollsInTheIconAndNamesTheProgram) {
    start("Radio D\xE9mo");
    EXPECT_EQ(fenetre->windowTitle(), QString::fromUtf8("Radio Démo - Ondaline Plugin RDS"));
    EXPECT_EQ(fenetre->State.TitreApplication, "Plugin Radio D\xE9mo");
    EXPECT_EQ(fenetre->MenuItem1->text(), QString::fromUtf8("Quitter Radio Démo"));
    EXPECT_EQ(zone.bulle, QString::fromUtf8("Plugin Radio Démo"));
    EXPECT_GT(cadres(), 1);
    EXPECT_EQ(fenetre->PIcone.OrdreImageListAffiche(), bandeau::Ordre(cadres()));
    EXPECT_TRUE(fenetre->PIcone.Animation());
    EXPECT_EQ(fenetre->PIcone.IntervalAnimation(), 300);
    // The animation runs through the frames on its own.
    ASSERT_TRUE(testsupport::waitUntil([&] { return zone.icone.image >= bandeau::PremiereImage; }));
}

TEST_F(FenetrePiconeTest, EachNameChangeRebuildsTheFramesAndABlankNameGivesThePlainIcon) {
    start("");
    EXPECT_EQ(fenetre->State.TitreApplication, "Ondaline Plugin RDS");
    EXPECT_EQ(fenetre->MenuItem1->text(), "Quitter");
    EXPECT_EQ(fenetre->windowTitle(), QString::fromLatin1(TitreProgramme(true)));
    EXPECT_EQ(cadres(), 0);
    EXPECT_FALSE(fenetre->PIcone.Animation());

    nommer("Jazz Radio Nord");
    const int longs = cadres();
    EXPECT_GT(longs, 1);
    nommer("I");
    EXPECT_EQ(cadres(), 1);
    EXPECT_EQ(fenetre->PIcone.OrdreImageListAffiche(), "2");
    nommer("R&B");
    EXPECT_EQ(fenetre->MenuItem1->text(), "Quitter R&&B"); // a menu shows "&&" as one "&"
    EXPECT_EQ(fenetre->windowTitle(), "R&B - Ondaline Plugin RDS");

    nommer("   ");
    EXPECT_EQ(cadres(), 0);
    EXPECT_FALSE(fenetre->PIcone.Animation());
    EXPECT_EQ(zone.icone.image, 1);
    EXPECT_EQ(zone.bulle, "Ondaline Plugin RDS");
    EXPECT_EQ(fenetre->MenuItem1->text(), "Quitter");
    EXPECT_EQ(FichierIni(fenv.settingsPath()).LireTexte(settings::Stream, settings::StreamName.key()), "");
}

TEST_F(FenetrePiconeTest, AnsweringNoToTheQuitQuestionChangesNothing) {
    start("Radio & Co");
    repondre(false);
    fenetre->MenuItem1->trigger();
    ASSERT_EQ(questions.size(), 1);
    // The product with its version, whatever the stream name, its "&" doubled as in every caption.
    EXPECT_EQ(questions[0], QuestionQuitter());
    EXPECT_TRUE(questions[0].startsWith("\rSouhaitez-vous r\xE9"
                                        "ellement stopper Ondaline Plugin RDS "));
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(fenetre->PIcone.ReduireSiFin);
}

TEST_F(FenetrePiconeTest, AnsweringYesClosesForRealAfterSavingThePages) {
    start("Radio");
    fenetre->ClasseurRDS->setCurrentIndex(5);
    FichierIni(fenv.settingsPath()).SupprimerCle(general, settings::InnerPage.key());
    repondre(true);
    fenetre->MenuItem1->trigger();
    EXPECT_FALSE(fenetre->PIcone.ReduireSiFin);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(FichierIni(fenv.settingsPath()).LireEntier(general, settings::InnerPage.key(), -1), 5);
}

TEST_F(FenetrePiconeTest, TheEndOfTheSessionClosesAWindowHiddenInTheTray) {
    start("");
    fenetre->ClasseurRDS->setCurrentIndex(4);
    EXPECT_FALSE(fenetre->close());
    ASSERT_FALSE(fenetre->isVisible());
    FichierIni(fenv.settingsPath()).SupprimerCle(general, settings::InnerPage.key());
    // The close path runs for the hidden window too: the pages are written again.
    fenetre->WMQueryEndSession();
    EXPECT_FALSE(fenetre->PIcone.ReduireSiFin);
    EXPECT_EQ(FichierIni(fenv.settingsPath()).LireEntier(general, settings::InnerPage.key(), -1), 4);
}

TEST_F(FenetrePiconeTest, WithoutANotificationAreaClosingTheWindowEndsTheProgram) {
    start("");
    EXPECT_FALSE(fenetre->close()); // a tray to come back from: hidden
    EXPECT_FALSE(fenetre->isVisible());
    fenetre->show();
    zone.hote = false;
    EXPECT_TRUE(fenetre->close());
    EXPECT_FALSE(fenetre->isVisible());
}

} // namespace
