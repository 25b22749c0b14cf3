// The station pages inside the real main window on the offscreen platform, with the port on an encoder
// simulator: the start restores their settings without writing them, the deferred save is flushed by a close,
// a double click on any clickable label or indicator is one click and one double click, the event's indicator
// shares the port indicator's handlers, and the batch button works through the window.

#include "app/widgets/todlpluginrds.h"
#include "core/utilities.h"
#include "core/settings_table.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomled.h"
#include "support/click.h"
#include "support/window_env.h"
#include "support/window_sends.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "titling/widgets/commandlistbox.h"
#include "titling/widgets/pageaction.h"
#include "titling/widgets/pageamorcage.h"
#include "titling/widgets/pageannonce.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testsupport::click;
using testsupport::doubleClick;
using testsupport::waitUntil;
using testsupport::writeBytes;

class FenetreCommandesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        enc = &machine.addEncoder("ttyV0");
        titleFile = QFile::encodeName(dir.path()) + "/Ondaline.txt";
        annonceFile = QFile::encodeName(dir.path()) + "/annonce.ini";
        ASSERT_TRUE(writeBytes(titleFile, "Noel a Paris\r\n"));
    }
    void TearDown() override { fenetre.reset(); }
    FichierIni settings() const { return FichierIni(CheminReglages(fenv.dossierDonnees(), CheminExecutable())); }
    QByteArray settingsBytes() const {
        QFile f(QFile::decodeName(settings().Chemin()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void start(const QByteArray& etat, const QByteArray& more = {}, const QByteArray& moreCom = {}) {
        ASSERT_TRUE(writeBytes(settings().Chemin(), "[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=" + etat +
                                                        "\r\n" + moreCom + "[Titrage]\r\nSource=" + titleFile + "\r\n" +
                                                        more));
        fenetre = std::make_unique<TODLPluginRDS>(QByteArray());
        fenetre->FormCreate();
        ASSERT_TRUE(waitUntil([&] { return fenetre->isVisible(); }));
        ASSERT_TRUE(idle());
        enc->clearReceived();
    }
    bool idle() { return testsupport::FenetreAuRepos(*fenetre); }
    QByteArrayList sent() { return testsupport::EnvoisRecus(*fenetre, *enc); }

    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    QByteArray titleFile, annonceFile;
    std::unique_ptr<TODLPluginRDS> fenetre;
};

TEST_F(FenetreCommandesTest, StartRestoresTheStationPagesWithoutWritingThem) {
    const QByteArray stored = "[Commandes]\r\nLigne 1=RT=Un\r\nLigne 2=PS=Deux\r\n"
                              "[Ev\xE9nement]\r\nLigne ouverture 1=OUVRE\r\nLigne fermeture 1=FERME\r\n"
                              "Texte d\xE9"
                              "clencheur=PUB\r\nTitrer=0\r\n"
                              "[Annonce]\r\nFichier=" +
                              annonceFile + "\r\nOuverture=FLASH\r\nFermeture=FIN\r\n";
    start("0", stored);
    PageAction* action = fenetre->pageAction;
    EXPECT_EQ(action->Evenement_Texte->text(), "PUB");
    EXPECT_TRUE(action->Evenement_PasTitrer->isChecked());
    EXPECT_EQ(action->Evenement_Ouverture->toPlainText(), "OUVRE");
    EXPECT_EQ(action->Evenement_Fermeture->toPlainText(), "FERME");
    EXPECT_EQ(fenetre->pageAmorcage->Commandes_Memo->toPlainText(), "RT=Un\nPS=Deux");
    PageAnnonce* annonce = fenetre->pageAnnonce;
    EXPECT_EQ(annonce->FichierAnnonce->text(), QFile::decodeName(annonceFile));
    EXPECT_EQ(annonce->AnnonceOuverture->text(), "FLASH");
    EXPECT_EQ(annonce->AnnonceFermeture->text(), "FIN");
    // Step 14 armed the announcement watcher.
    EXPECT_EQ(fenetre->Annonce.NotificationAnnonce.FileName(), annonceFile);
    EXPECT_FALSE(fenetre->Enregistrement.HorlogeEnregistrement.isActive());
    const FichierIni s = settings();
    EXPECT_EQ(s.NomsCles(settings::Event), (QByteArrayList{"Ligne ouverture 1", "Ligne fermeture 1",
                                                           "Texte d\xE9"
                                                           "clencheur",
                                                           "Titrer"}));
    EXPECT_EQ(s.LireListe(settings::BatchCommands.section(), settings::BatchCommands.key()),
              (QByteArrayList{"RT=Un", "PS=Deux"}));
}

TEST_F(FenetreCommandesTest, EditsAreSavedByTheCloseWithoutWaitingForTheTimer) {
    start("0");
    fenetre->pageAmorcage->Commandes_Memo->setPlainText("RT=Un\n\n  \nPS=Deux");
    fenetre->pageAnnonce->AnnonceOuverture->setText("x"); // by the program: no edit
    for (const QChar c : QString("GO")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(fenetre->pageAnnonce->AnnonceFermeture, &key);
    }
    ASSERT_TRUE(fenetre->Enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_EQ(settings().LireListe(settings::BatchCommands.section(), settings::BatchCommands.key()), QByteArrayList{});
    fenetre->close();
    EXPECT_FALSE(fenetre->Enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_EQ(settings().LireListe(settings::BatchCommands.section(), settings::BatchCommands.key()),
              (QByteArrayList{"RT=Un", "PS=Deux"}));
    EXPECT_EQ(settings().LireTexte(settings::AnnouncementStop.section(), settings::AnnouncementStop.key()), "GO");
}

TEST_F(FenetreCommandesTest, ADoubleClickOnEveryClickableLabelOrIndicatorIsOneClickAndOneDoubleClick) {
    start("0");
    QList<QWidget*> cliquables;
    for (auto* label : fenetre->findChildren<EtiquetteCliquable*>())
        cliquables.append(label);
    for (auto* led : fenetre->findChildren<TComLed*>())
        cliquables.append(led);
    QStringList noms;
    for (QWidget* w : cliquables)
        noms.append(w->objectName());
    for (const char* nom : {"Com_Led", "Com_Etat", "Com_Text_Label", "Com_PS_Label", "Com_Erreur_Label",
                            "Com_Delai_Desactiver_Label", "Evenement_Led", "AnnonceLedGreen", "AnnonceLedRed"})
        EXPECT_TRUE(noms.contains(nom)) << nom;
    for (QWidget* w : cliquables) {
        // Counted on the signals alone: the handlers must not run here.
        QObject::disconnect(w, nullptr, nullptr, nullptr);
        int clics = 0, doubles = 0;
        if (auto* label = qobject_cast<EtiquetteCliquable*>(w)) {
            QObject::connect(label, &EtiquetteCliquable::clicked, [&] { ++clics; });
            QObject::connect(label, &EtiquetteCliquable::doubleClicked, [&] { ++doubles; });
        } else {
            auto* led = qobject_cast<TComLed*>(w);
            QObject::connect(led, &TComLed::clicked, [&] { ++clics; });
            QObject::connect(led, &TComLed::doubleClicked, [&] { ++doubles; });
        }
        doubleClick(w);
        EXPECT_EQ(clics, 1) << w->objectName().toStdString();
        EXPECT_EQ(doubles, 1) << w->objectName().toStdString();
        QObject::disconnect(w, nullptr, nullptr, nullptr);
    }
}

TEST_F(FenetreCommandesTest, ADoubleClickOnThePortIndicatorTogglesThePortOnce) {
    start("1");
    const QByteArray avant = settingsBytes();
    doubleClick(fenetre->pageParametrage->Com_Led);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(fenetre->ComPort1.Connected());
    EXPECT_EQ(settings().LireTexte(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    EXPECT_NE(settingsBytes(), avant);
    // On the sent-title label: one read-back query, then the title flow once (title and read-back).
    click(fenetre->pageParametrage->Com_Led);
    ASSERT_TRUE(fenetre->ComPort1.Connected());
    sent();
    doubleClick(fenetre->pageParametrage->Com_Text_Label);
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT?", "PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
}

TEST_F(FenetreCommandesTest, TheEventIndicatorTogglesThePortAndFollowsTheTrigger) {
    start("1", "[Ev\xE9nement]\r\nTexte d\xE9"
               "clencheur=PUB\r\nLigne ouverture 1=OUVRE\r\n");
    TComLed* led = fenetre->pageAction->Evenement_Led;
    EXPECT_EQ(led->Led().State(), lsOff);
    ASSERT_TRUE(writeBytes(titleFile, "PUB - Spot 1\r\n"));
    ASSERT_TRUE(waitUntil([&] { return led->Led().State() == lsOn; }, 20000));
    // The port indicator's change handler ran: the status query, then the opening command and the title.
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT", "OUVRE", "PS_TEXT=PUB - SPOT 1", "PS_TEXT?"}));
    click(led);
    EXPECT_FALSE(fenetre->ComPort1.Connected());
    EXPECT_EQ(settings().LireTexte(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    // The event stays on; the indicator is no port indicator.
    EXPECT_EQ(led->Led().State(), lsOn);
}

TEST_F(FenetreCommandesTest, TheBatchButtonOpensSendsAndClosesThePort) {
    start("0", "[Commandes]\r\nLigne 1= RT=Un \r\nLigne 2=PS=Deux\r\n");
    QToolButton* envoyer = fenetre->pageAmorcage->Commandes_Envoyer;
    // At each change of the batch: the button's state and whether the hourglass shows.
    QList<std::pair<bool, bool>> etats;
    QObject::connect(&fenetre->Amorcage, &TAmorcage::changed, [&] {
        etats.append({envoyer->isEnabled(), QApplication::overrideCursor() != nullptr});
    });
    envoyer->click();
    EXPECT_EQ(etats, (QList<std::pair<bool, bool>>{{false, true}, {true, true}}));
    EXPECT_TRUE(envoyer->isEnabled());
    EXPECT_FALSE(fenetre->ComPort1.Connected());
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?", "RT=Un", "PS=Deux"}));
    EXPECT_EQ(settings().LireTexte(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FenetreCommandesTest, ABatchOnAPortThatCannotOpenShowsTheErrorAndLeavesThePortClosed) {
    start("0");
    fenetre->ComPort1.SetPort(QFile::encodeName(dir.path()) + "/ttyNONE");
    fenetre->pageAmorcage->Commandes_Memo->setPlainText("RT=Un");
    fenetre->pageAmorcage->Commandes_Envoyer->click();
    EXPECT_TRUE(fenetre->pageAmorcage->Commandes_Envoyer->isEnabled());
    EXPECT_FALSE(fenetre->ComPort1.Connected());
    EXPECT_TRUE(fenetre->pageParametrage->Com_Erreur->text().startsWith("Impossible d'ouvrir le port COM"))
        << fenetre->pageParametrage->Com_Erreur->text().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FenetreCommandesTest, QuittingDuringABatchLeavesNoPortOpen) {
    start("0", "[Commandes]\r\nLigne 1=RT=Un\r\n", "Retard=10000\r\n");
    QTimer::singleShot(0, [&] { fenetre->pageAmorcage->Commandes_Envoyer->click(); });
    QTimer::singleShot(500, [&] {
        EXPECT_TRUE(fenetre->ComPort1.Connected());
        fenetre->PIcone.ReduireSiFin = false;
        fenetre->close();
    });
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    garde.start(30000);
    QApplication::exec();
    EXPECT_TRUE(garde.isActive()) << "the batch's wait did not end with the quit";
    EXPECT_FALSE(fenetre->ComPort1.Connected());
    EXPECT_TRUE(fenetre->pageAmorcage->Commandes_Envoyer->isEnabled());
    EXPECT_TRUE(enc->receivedLines().empty());
}

TEST_F(FenetreCommandesTest, TheEventPageSavesTheTriggerAsTypedAndTheOptionReversed) {
    start("0");
    PageAction* action = fenetre->pageAction;
    for (const QChar c : QString(" PUB")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(action->Evenement_Texte, &key);
    }
    EXPECT_EQ(fenetre->Evenement.Evenement_Texte, " PUB");
    EXPECT_EQ(settings().LireTexte(settings::SendTitles.section(), settings::SendTitles.key()), "1");
    action->Evenement_PasTitrer->click();
    EXPECT_EQ(settings().LireTexte(settings::SendTitles.section(), settings::SendTitles.key()), "0");
    EXPECT_EQ(settings().LireTexte(settings::TriggerText.section(), settings::TriggerText.key()), "PUB");
    EXPECT_EQ(action->Evenement_PasTitrer->text(), QString::fromUtf8("Ne pas titrer lors de la détection"));
    // Editing a list only starts the deferred save.
    action->Evenement_Ouverture->insertPlainText("OUVRE");
    EXPECT_TRUE(fenetre->Enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_EQ(fenetre->Evenement.Evenement_Ouverture, QByteArrayList{"OUVRE"});
}

TEST_F(FenetreCommandesTest, TheAnnouncementButtonCreatesTheChosenFileOnYesAndWatchesIt) {
    start("1");
    PageAnnonce* page = fenetre->pageAnnonce;
    EXPECT_TRUE(page->FichierAnnonce->isReadOnly());
    EXPECT_EQ(page->FichierAnnonce->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(page->FichierAnnonce->toolTip(), QString::fromUtf8("Fichier de titrage créé par Ondaline"));
    int questions = 0;
    page->OpenFichierAnnonce = [&](QWidget*) { return std::optional<QByteArray>(annonceFile); };
    page->QuestionCreation = [&](QWidget*) { return ++questions > 0; };
    page->FichierAnnonce_Source->click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(page->FichierAnnonce->text(), QFile::decodeName(annonceFile));
    EXPECT_EQ(settings().LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()),
              annonceFile);
    EXPECT_TRUE(fenetre->Annonce.NotificationAnnonce.Active());
    // The announcement written by the station's tool goes on air; titles wait.
    sent();
    ASSERT_TRUE(writeBytes(annonceFile, "[diffusion]\r\ninformation=Flash info\r\nprioritaire=0\r\n"));
    ASSERT_TRUE(waitUntil([&] { return page->AnnonceLedGreen->Led().State() == lsOn; }, 20000));
    EXPECT_EQ(page->AnnonceLedRed->Led().State(), lsOff);
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT=FLASH INFO", "PS_TEXT?"}));
    EXPECT_EQ(fenetre->pageParametrage->Com_Text->text(), "FLASH INFO");
    // Cancelling empties the path.
    page->OpenFichierAnnonce = [](QWidget*) { return std::optional<QByteArray>(); };
    page->FichierAnnonce_Source->click();
    EXPECT_EQ(page->FichierAnnonce->text(), "");
    EXPECT_EQ(settings().LireTexte(settings::AnnouncementFile.section(), settings::AnnouncementFile.key(), "unset"),
              "");
}

} // namespace
