// The priority announcement wired as in the main window: a real port on an encoder simulator, the real queue
// and title flow, the announcement file on disk. Each evaluation's commands are checked in order, then what
// the encoder received.

#include "core/settings_table.h"
#include "titling/pageannoncestate.h"
#include "pagetitragestate_fixture.h"

#include <QDir>

namespace {

using testsupport::ageFile;
using testsupport::Queued;
using testsupport::waitUntil;
using testsupport::writeBytes;

class TAnnonceTest : public testsupport::TitrageTest {
protected:
    void SetUp() override {
        TitrageTest::SetUp();
        titrage.setAnnouncement(annonce);
        titre = path("Ondaline.txt");
        fichier = path("annonce.ini");
        ASSERT_TRUE(writeBytes(titre, "Noel a Paris\r\n"));
        ASSERT_TRUE(writeBytes(fichier, "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n"));
        annonce.FichierAnnonce = fichier;
        annonce.AnnonceOuvertureChange("FLASH");
        annonce.AnnonceFermetureChange("FIN");
        titrage.SelectionnerSource(titrage.AjouterSource(titre));
    }
    void TearDown() override {
        annonce.NotificationAnnonce.Stop();
        TitrageTest::TearDown();
    }

    void ecrire(const QByteArray& information, int prioritaire) {
        ASSERT_TRUE(writeBytes(fichier, "[diffusion]\r\ninformation=" + information +
                                            "\r\nprioritaire=" + QByteArray::number(prioritaire) + "\r\n"));
    }
    // Writes the file, evaluates it and returns what the evaluation queued.
    std::vector<Queued> evaluer(const QByteArray& information, int prioritaire) {
        ecrire(information, prioritaire);
        queued.clear();
        annonce.NotificationAnnonceChanged();
        return queued;
    }
    std::pair<TLedState, TLedState> leds() const {
        return {annonce.AnnonceLedGreen.State(), annonce.AnnonceLedRed.State()};
    }
    void ouvrir() {
        port.Open();
        annonce.ActualiserAnnonce();
        forgetSoFar();
    }

    QByteArray titre, fichier;
    TAnnonce annonce{port, titrage, recorder, envoi, reglages, state};
};

const std::pair<TLedState, TLedState> kEteintes{lsOff, lsOff};

TEST_F(TAnnonceTest, APriorityAnnouncementSendsStartTextAnnouncementAndStopTextThenTheSongTitle) {
    ouvrir();
    EXPECT_EQ(evaluer("Alerte m\xE9t\xE9o", 1), (std::vector<Queued>{{"PS_TEXT=FLASH", AnswerTarget::None},
                                                                     {"PS_TEXT=ALERTE METEO", AnswerTarget::None},
                                                                     {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    EXPECT_TRUE(annonce.AnnonceActive());

    // Titles are withheld while it lasts.
    queued.clear();
    titrage.NotificationODLChanged();
    EXPECT_TRUE(queued.empty());

    EXPECT_EQ(evaluer("", 1), (std::vector<Queued>{{"PS_TEXT=FIN", AnswerTarget::None},
                                                   {"PS_TEXT=NOEL A PARIS", AnswerTarget::None},
                                                   {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kEteintes);
    EXPECT_FALSE(annonce.AnnonceActive());
    ASSERT_TRUE(encoderGot(6));
    EXPECT_EQ(received(), (QByteArrayList{"PS_TEXT=FLASH", "PS_TEXT=ALERTE METEO", "PS_TEXT?", "PS_TEXT=FIN",
                                          "PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
}

TEST_F(TAnnonceTest, WithoutPriorityNoStartOrStopText) {
    ouvrir();
    EXPECT_EQ(evaluer("Alerte", 0),
              (std::vector<Queued>{{"PS_TEXT=ALERTE", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
    EXPECT_EQ(evaluer("", 0),
              (std::vector<Queued>{{"PS_TEXT=NOEL A PARIS", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kEteintes);
}

TEST_F(TAnnonceTest, ACaseOnlyChangeSendsNothingAPriorityFlipSendsAgain) {
    ouvrir();
    evaluer("Alerte m\xE9t\xE9o", 0);
    // Only the ASCII letters fold: a changed accented letter is another text.
    EXPECT_TRUE(evaluer("ALERTE m\xE9t\xE9o", 0).empty());
    EXPECT_EQ(evaluer("ALERTE M\xC9T\xC9O", 0).size(), 2u);
    // 0 to 1: the start text, and the red light.
    EXPECT_EQ(evaluer("ALERTE M\xC9T\xC9O", 1).front(), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    // 1 to 0: sent again without a stop text, and none when it ends.
    EXPECT_EQ(evaluer("ALERTE M\xC9T\xC9O", 0).front(), (Queued{"PS_TEXT=ALERTE METEO", AnswerTarget::None}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
    EXPECT_EQ(evaluer("", 0).front(), (Queued{"PS_TEXT=NOEL A PARIS", AnswerTarget::None}));
}

TEST_F(TAnnonceTest, TwoPriorityAnnouncementsInARowTheSecondTurnsTheRedLightOff) {
    ouvrir();
    evaluer("Un", 1);
    EXPECT_EQ(evaluer("Deux", 1),
              (std::vector<Queued>{{"PS_TEXT=DEUX", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
}

TEST_F(TAnnonceTest, StartAndStopTextsComeFromThePreviousEvaluation) {
    ouvrir();
    annonce.AnnonceOuvertureChange("NOUVEAU");
    EXPECT_EQ(evaluer("Un", 1).front(), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    annonce.AnnonceFermetureChange("STOP");
    evaluer("Un", 1);
    EXPECT_EQ(evaluer("", 1).front(), (Queued{"PS_TEXT=STOP", AnswerTarget::None}));
}

TEST_F(TAnnonceTest, WhileDisconnectedBothLightsGoOffNothingIsSentButTheRecordMoves) {
    port.Open();
    annonce.ActualiserAnnonce();
    evaluer("Un", 1);
    forgetSoFar();
    port.Close();
    EXPECT_TRUE(evaluer("Deux", 1).empty());
    EXPECT_EQ(leds(), kEteintes);
    EXPECT_EQ(annonce.Precedente().information, "Deux");
    // Connected again: the same text is not sent; the title flow still withholds titles.
    port.Open();
    EXPECT_TRUE(evaluer("Deux", 1).empty());
    queued.clear();
    titrage.NotificationODLChanged();
    EXPECT_TRUE(queued.empty());
}

TEST_F(TAnnonceTest, AnEmptyTemplateSendsNothing) {
    titrage.setCommande(" = ");
    port.Open();
    forgetSoFar();
    EXPECT_TRUE(evaluer("Un", 1).empty());
    EXPECT_EQ(leds(), kEteintes);
}

TEST_F(TAnnonceTest, ResponseWaitOffSendsNoReadBack) {
    delaiOff = true;
    ouvrir();
    EXPECT_EQ(evaluer("Un", 0), (std::vector<Queued>{{"PS_TEXT=UN", AnswerTarget::None}}));
}

TEST_F(TAnnonceTest, TheWatcherSeesAPriorityFlipOfTheSameSizeAndARecreatedFile) {
    ouvrir();
    ecrire("Alerte", 0);
    ageFile(fichier);
    ASSERT_TRUE(waitUntil([&] { return annonce.AnnonceActive(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return queue.isEmpty(); }));
    queued.clear();
    // Same size, rewritten in place: only the last-write time changes.
    ecrire("Alerte", 1);
    ASSERT_TRUE(waitUntil([&] { return !queued.empty(); }, 20000));
    EXPECT_EQ(queued.front(), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    // Deleted: the announcement ends; created again: it starts again.
    ASSERT_TRUE(QFile::remove(QFile::decodeName(fichier)));
    ASSERT_TRUE(waitUntil([&] { return !annonce.AnnonceActive(); }, 20000));
    ecrire("Retour", 0);
    ASSERT_TRUE(waitUntil([&] { return annonce.Courante().information == "Retour"; }, 20000));
}

TEST_F(TAnnonceTest, AnAnnouncementFolderThatComesBackIsWatchedAgain) {
    const QByteArray partage = path("partage");
    annonce.FichierAnnonce = partage + "/annonce.ini";
    annonce.NotificationAnnonce.setIntervalleRetablissement(50);
    ouvrir();
    EXPECT_FALSE(annonce.NotificationAnnonce.Active());
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(partage)));
    fichier = annonce.FichierAnnonce;
    ecrire("Alerte", 0);
    EXPECT_TRUE(waitUntil([&] { return annonce.Courante().information == "Alerte"; }, 20000));
    EXPECT_TRUE(annonce.NotificationAnnonce.Active());
}

TEST_F(TAnnonceTest, ActualiserReArmsOnlyOnAnotherPath) {
    annonce.ActualiserAnnonce();
    ASSERT_TRUE(annonce.NotificationAnnonce.Active());
    EXPECT_EQ(annonce.NotificationAnnonce.FileName(), fichier);
    annonce.FichierAnnonce.clear();
    annonce.ActualiserAnnonce();
    // An empty path: the watcher is armed on nothing and stays silent.
    EXPECT_FALSE(annonce.NotificationAnnonce.Active());
    EXPECT_FALSE(annonce.AnnonceActive());
}

class SourceClickTest : public TAnnonceTest {
protected:
    void SetUp() override {
        TAnnonceTest::SetUp();
        annonce.setDialogs(boxes);
    }
    // The page's boxes: counts the questions and the error boxes, and answers as the test says.
    class CountingBoxes : public AnnouncementDialogs {
    public:
        bool confirmCreation() override { return ++questions, oui; }
        void reportCreationError() override { ++erreurs; }
        int questions = 0, erreurs = 0;
        bool oui = true;
    } boxes;
    int& questions = boxes.questions;
    int& erreurs = boxes.erreurs;
    bool& oui = boxes.oui;
};

TEST_F(SourceClickTest, ANewFileIsCreatedOnYesSavedAndWatched) {
    const QByteArray nouveau = path("nouveau.ini");
    annonce.FichierAnnonce_SourceClick(nouveau);
    EXPECT_EQ(questions, 1);
    QFile f(QFile::decodeName(nouveau));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n");
    EXPECT_EQ(reglages.LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), nouveau);
    EXPECT_EQ(annonce.NotificationAnnonce.FileName(), nouveau);
    EXPECT_TRUE(annonce.NotificationAnnonce.Active());
}

TEST_F(SourceClickTest, NoKeepsThePathAndCreatesNothing) {
    oui = false;
    const QByteArray nouveau = path("non.ini");
    annonce.FichierAnnonce_SourceClick(nouveau);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(nouveau)));
    EXPECT_EQ(annonce.FichierAnnonce, nouveau);
    EXPECT_EQ(reglages.LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), nouveau);
    EXPECT_FALSE(annonce.AnnonceActive());
}

TEST_F(SourceClickTest, AnExistingFileIsNotQuestioned) {
    annonce.FichierAnnonce_SourceClick(fichier);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(erreurs, 0);
}

TEST_F(SourceClickTest, AFailedCreationShowsTheErrorBoxAndKeepsThePath) {
    ASSERT_TRUE(writeBytes(path("plain"), "x"));
    const QByteArray impossible = path("plain/annonce.ini");
    annonce.FichierAnnonce_SourceClick(impossible);
    EXPECT_EQ(erreurs, 1);
    EXPECT_EQ(annonce.FichierAnnonce, impossible);
    EXPECT_EQ(reglages.LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), impossible);
}

TEST_F(SourceClickTest, CancelEmptiesThePathAndSilencesTheWatcher) {
    annonce.ActualiserAnnonce();
    annonce.FichierAnnonce_SourceClick(std::nullopt);
    EXPECT_EQ(annonce.FichierAnnonce, "");
    EXPECT_TRUE(reglages.SectionExiste(settings::Announcement));
    EXPECT_EQ(reglages.LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key(), "unset"), "");
    EXPECT_FALSE(annonce.NotificationAnnonce.Active());
}

TEST_F(SourceClickTest, DuringAnUninstallNothingIsWrittenOrEvaluated) {
    state.ConfirmUninstall();
    annonce.FichierAnnonce_SourceClick(fichier);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin())));
    EXPECT_FALSE(annonce.NotificationAnnonce.Active());
}

TEST_F(TAnnonceTest, RestoreFillsBothRecordsSoTheFirstEvaluationSendsTheStoredStartText) {
    ASSERT_TRUE(writeBytes(reglages.Chemin(),
                           "[Annonce]\r\nFichier=" + fichier + "\r\nOuverture=DEBUT\r\nFermeture=ARRET\r\n"));
    annonce.Reinitialiser();
    annonce.FichierAnnonce.clear();
    annonce.Restaurer(reglages);
    EXPECT_EQ(annonce.FichierAnnonce, fichier);
    EXPECT_EQ(annonce.AnnonceOuverture, "DEBUT");
    EXPECT_EQ(annonce.AnnonceFermeture, "ARRET");
    port.Open();
    forgetSoFar();
    ecrire("Un", 1);
    queued.clear();
    annonce.ActualiserAnnonce();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), (Queued{"PS_TEXT=DEBUT", AnswerTarget::None}));
}

} // namespace
