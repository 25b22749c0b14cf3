// The deferred save of the command lists and announcement texts: one save 5 s after a burst of edits, the
// exact keys it writes, the flush at close, and nothing at all once an uninstall is under way.

#include "app/deferredcommandsave.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "support/files.h"
#include "support/wait.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"
#include "titling/pageactionstate.h"
#include "titling/pagetitragestate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

class EnregistrementDiffereTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        reglages = FichierIni(QFile::encodeName(dir.path()) + "/settings.ini");
        QObject::connect(&enregistrement, &EnregistrementDiffere::enregistre, [this] { ++saves; });
    }

    QByteArray contenu() const {
        QFile f(QFile::decodeName(reglages.Chemin()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Edits every list and both texts as the pages do.
    void burst() {
        amorcage.Commandes_MemoEdit({"RT=Un", "", "  ", " PS=Deux "});
        evenement.Evenement_OuvertureChange({"OUVRE"});
        evenement.Evenement_FermetureChange({"\t", "FERME"});
        annonce.AnnonceOuvertureChange("FLASH");
        annonce.AnnonceFermetureChange("FIN");
    }

    QTemporaryDir dir;
    FichierIni reglages{QByteArray()};
    ProgramState state;
    TComPort port;
    SendSettings envoi;
    SendQueue queue{port, state, envoi};
    TTitrage titrage{port, queue, envoi, reglages, state};
    TEvenement evenement{reglages, queue};
    TAmorcage amorcage{port, queue};
    TAnnonce annonce{port, titrage, queue, envoi, reglages, state};
    EnregistrementDiffere enregistrement{reglages, amorcage, evenement, annonce};
    int saves = 0;
};

const QByteArray kSauve = "[Commandes]\r\nLigne 1=RT=Un\r\nLigne 2= PS=Deux \r\n"
                          "[Ev\xE9nement]\r\nLigne ouverture 1=OUVRE\r\nLigne fermeture 1=FERME\r\n"
                          "[Annonce]\r\nOuverture=FLASH\r\nFermeture=FIN\r\n";

TEST_F(EnregistrementDiffereTest, ABurstOfEditsGivesOneSaveFiveSecondsAfterTheLast) {
    amorcage.setDeferredSave(enregistrement);
    evenement.setDeferredSave(enregistrement);
    annonce.setDeferredSave(enregistrement);
    EXPECT_EQ(enregistrement.HorlogeEnregistrement.interval(), 5000);
    EXPECT_FALSE(enregistrement.HorlogeEnregistrement.isActive());
    burst();
    // Each edit starts the wait again from zero.
    ASSERT_TRUE(enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_GT(enregistrement.HorlogeEnregistrement.remainingTime(), 3000);
    EXPECT_EQ(contenu(), "");
    ASSERT_TRUE(waitUntil([&] { return saves > 0; }, 30000));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_EQ(contenu(), kSauve);
}

TEST_F(EnregistrementDiffereTest, AShortenedListKeepsOnlyItsLinesAndLeavesTheOtherKeysOfItsSection) {
    ASSERT_TRUE(testsupport::writeBytes(
        reglages.Chemin(), "[Ev\xE9nement]\r\nTexte d\xE9"
                           "clencheur=PUB\r\nLigne ouverture 1=a\r\n"
                           "Ligne ouverture 2=b\r\nLigne ouverture 3=c\r\nLigne fermeture 1=z\r\nTitrer=0\r\n"));
    evenement.Evenement_Ouverture = {"x"};
    evenement.Evenement_Fermeture = {"z"};
    enregistrement.HorlogeEnregistrementTimer();
    EXPECT_EQ(reglages.NomsCles(settings::Event), (QByteArrayList{"Texte d\xE9"
                                                                  "clencheur",
                                                                  "Titrer", "Ligne ouverture 1", "Ligne fermeture 1"}));
    EXPECT_EQ(reglages.LireListe(settings::OpeningCommands.section(), settings::OpeningCommands.key()),
              QByteArrayList{"x"});
}

TEST_F(EnregistrementDiffereTest, TheFlushWritesAPendingSaveAtOnceAndNothingWhenNoneIsPending) {
    enregistrement.Vider();
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin())));
    burst();
    enregistrement.Commandes_MemoChange();
    enregistrement.Vider();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_EQ(contenu(), kSauve);
}

TEST_F(EnregistrementDiffereTest, EditsWhileLoadingStartNoSave) {
    enregistrement.ChargementEnCours = [] { return true; };
    enregistrement.Commandes_MemoChange();
    EXPECT_FALSE(enregistrement.HorlogeEnregistrement.isActive());
}

TEST_F(EnregistrementDiffereTest, NothingIsWrittenOnceAnUninstallIsUnderWay) {
    burst();
    enregistrement.Commandes_MemoChange();
    reglages.Seal(); // what a confirmed uninstall does to the window's settings
    enregistrement.Vider();
    EXPECT_FALSE(enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin())));
    enregistrement.HorlogeEnregistrementTimer();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin())));
    EXPECT_EQ(saves, 0);
}

TEST_F(EnregistrementDiffereTest, BlankAndWhitespaceOnlyLinesAreLeftOutAndTheRestNumberedFromOne) {
    QByteArrayList lignes;
    for (int i = 0; i < 100; ++i)
        lignes.append(i % 3 == 0 ? QByteArray(" \t ")
                                 : QByteArray("CMD=") + QByteArray::number(i).rightJustified(4, '0'));
    amorcage.Commandes_Memo = lignes;
    enregistrement.HorlogeEnregistrementTimer();
    const QByteArrayList relues = reglages.LireListe(settings::BatchCommands.section(), settings::BatchCommands.key());
    EXPECT_EQ(relues.size(), 66);
    EXPECT_EQ(relues.front(), "CMD=0001");
    EXPECT_EQ(relues.back(), "CMD=0098");
}

} // namespace
