// The station pages inside the real main window on the offscreen platform, with the port on an encoder
// simulator: the start restores their settings without writing them, the deferred save is flushed by a close,
// a double click on any clickable label or indicator is one click and one double click, the event's indicator
// shares the port indicator's handlers, and the batch button works through the window.

#include "app/widgets/todlpluginrds.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomled.h"
#include "support/click.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "support/window_sends.h"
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

// Each test gets its own temporary folder, a WindowEnv rooted in it, one simulated encoder on
// "ttyV0" and a one-line title file; nothing is built until a test calls start(), which writes the
// settings file and creates the window.
class WindowCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The settings file lives in this data folder, so it must exist before start() writes to
        // it.
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        enc = &machine.addEncoder("ttyV0");
        titleFile = QFile::encodeName(dir.path()) + "/Ondaline.txt";
        // Only the path is chosen here; the file is created by the tests that need it, by the
        // window's page or by writeBytes.
        announcementFile = QFile::encodeName(dir.path()) + "/annonce.ini";
        // The title line comes back upper-cased in the expected sends as "PS_TEXT=NOEL A PARIS".
        ASSERT_TRUE(writeBytes(titleFile, "Noel a Paris\r\n"));
    }
    // The window is ended here, before any member is destroyed, including sends, which holds a
    // reference to it.
    void TearDown() override { window.reset(); }
    // Built anew on each call from the data folder and the executable path, the same place the
    // window reads its settings from.
    IniFile settings() const { return IniFile(SettingsPath(fenv.dossierDonnees(), ExecutablePath())); }
    // The raw bytes let a test detect any write at all; an unreadable file gives an empty array.
    QByteArray settingsBytes() const {
        QFile f(QFile::decodeName(settings().Path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // state becomes the [COM] "Etat" value ("1" starts with the port open, "0" closed). moreCom
    // lands inside [COM] and more after [Titrage]. Whatever the start sent is taken and dropped at
    // the end, so sent() then shows only what the test itself caused.
    void start(const QByteArray& state, const QByteArray& more = {}, const QByteArray& moreCom = {}) {
        ASSERT_TRUE(writeBytes(settings().Path(), "[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=" + state +
                                                      "\r\n" + moreCom + "[Titrage]\r\nSource=" + titleFile + "\r\n" +
                                                      more));
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        sends = std::make_unique<testsupport::WindowSends>(*window, *enc);
        window->FormCreate();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        sends->take();
    }
    bool idle() { return testsupport::WindowAtRest(*window); }
    QByteArrayList sent() { return sends->take(); }

    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    QByteArray titleFile, announcementFile;
    std::unique_ptr<TODLPluginRDS> window;
    std::unique_ptr<testsupport::WindowSends> sends;
};

TEST_F(WindowCommandsTest, StartRestoresTheStationPagesWithoutWritingThem) {
    // The literal is split after each "\xE9" because a following "c" would otherwise be read as a
    // further hex digit of the escape. Titrer=0 is stored here and shows below as the checked "Ne
    // pas titrer" box.
    const QByteArray stored = "[Commandes]\r\nLigne 1=RT=Un\r\nLigne 2=PS=Deux\r\n"
                              "[Ev\xE9nement]\r\nLigne ouverture 1=OUVRE\r\nLigne fermeture 1=FERME\r\n"
                              "Texte d\xE9"
                              "clencheur=PUB\r\nTitrer=0\r\n"
                              "[Annonce]\r\nFichier=" +
                              announcementFile + "\r\nOuverture=FLASH\r\nFermeture=FIN\r\n";
    start("0", stored);
    PageAction* action = window->pageAction;
    EXPECT_EQ(action->Evenement_Texte->text(), "PUB");
    EXPECT_TRUE(action->Evenement_PasTitrer->isChecked());
    EXPECT_EQ(action->Evenement_Ouverture->toPlainText(), "OUVRE");
    EXPECT_EQ(action->Evenement_Fermeture->toPlainText(), "FERME");
    // The stored lines "Ligne 1" and "Ligne 2" are joined with "\n" in the memo.
    EXPECT_EQ(window->pageAmorcage->Commandes_Memo->toPlainText(), "RT=Un\nPS=Deux");
    PageAnnonce* announcement = window->pageAnnonce;
    EXPECT_EQ(announcement->FichierAnnonce->text(), QFile::decodeName(announcementFile));
    EXPECT_EQ(announcement->AnnonceOuverture->text(), "FLASH");
    EXPECT_EQ(announcement->AnnonceFermeture->text(), "FIN");
    // Step 14 armed the announcement watcher.
    EXPECT_EQ(window->Announcement.NotificationAnnonce.FileName(), announcementFile);
    // An idle timer shows the restore did not start the deferred save.
    EXPECT_FALSE(window->Saving.HorlogeEnregistrement.isActive());
    const IniFile s = settings();
    // The keys keep their stored order, so the section was left as written rather than saved
    // again.
    EXPECT_EQ(s.KeyNames(settings::Event), (QByteArrayList{"Ligne ouverture 1", "Ligne fermeture 1",
                                                           "Texte d\xE9"
                                                           "clencheur",
                                                           "Titrer"}));
    EXPECT_EQ(s.ReadList(settings::BatchCommands.section(), settings::BatchCommands.key()),
              (QByteArrayList{"RT=Un", "PS=Deux"}));
}

TEST_F(WindowCommandsTest, EditsAreSavedByTheCloseWithoutWaitingForTheTimer) {
    start("0");
    // The blank and whitespace-only lines are dropped on save: only "RT=Un" and "PS=Deux" come
    // back below.
    window->pageAmorcage->Commandes_Memo->setPlainText("RT=Un\n\n  \nPS=Deux");
    // A change made by code is no edit; only the typed keys below arm the save timer.
    window->pageAnnonce->AnnonceOuverture->setText("x"); // by the program: no edit
    for (const QChar c : QString("GO")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window->pageAnnonce->AnnonceFermeture, &key);
    }
    ASSERT_TRUE(window->Saving.HorlogeEnregistrement.isActive());
    // Nothing has reached the file yet: the save is still deferred.
    EXPECT_EQ(settings().ReadList(settings::BatchCommands.section(), settings::BatchCommands.key()), QByteArrayList{});
    // The close writes the pending save at once and stops the timer.
    window->close();
    EXPECT_FALSE(window->Saving.HorlogeEnregistrement.isActive());
    EXPECT_EQ(settings().ReadList(settings::BatchCommands.section(), settings::BatchCommands.key()),
              (QByteArrayList{"RT=Un", "PS=Deux"}));
    EXPECT_EQ(settings().ReadString(settings::AnnouncementStop.section(), settings::AnnouncementStop.key()), "GO");
}

TEST_F(WindowCommandsTest, ADoubleClickOnEveryClickableLabelOrIndicatorIsOneClickAndOneDoubleClick) {
    start("0");
    QList<QWidget*> clickables;
    for (auto* label : window->findChildren<ClickableLabel*>())
        clickables.append(label);
    for (auto* led : window->findChildren<TComLed*>())
        clickables.append(led);
    QStringList names;
    for (QWidget* w : clickables)
        names.append(w->objectName());
    // Each of these names must be found among the clickable widgets, so a missing or renamed one
    // fails here.
    for (const char* name : {"Com_Led", "Com_Etat", "Com_Text_Label", "Com_PS_Label", "Com_Erreur_Label",
                             "Com_Delai_Desactiver_Label", "Evenement_Led", "AnnonceLedGreen", "AnnonceLedRed"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (QWidget* w : clickables) {
        // Counted on the signals alone: the handlers must not run here.
        QObject::disconnect(w, nullptr, nullptr, nullptr);
        int clicks = 0, doubles = 0;
        if (auto* label = qobject_cast<ClickableLabel*>(w)) {
            QObject::connect(label, &ClickableLabel::clicked, [&] { ++clicks; });
            QObject::connect(label, &ClickableLabel::doubleClicked, [&] { ++doubles; });
        } else {
            auto* led = qobject_cast<TComLed*>(w);
            QObject::connect(led, &TComLed::clicked, [&] { ++clicks; });
            QObject::connect(led, &TComLed::doubleClicked, [&] { ++doubles; });
        }
        // The helper sends the full sequence (press, release, double-click press, release), which
        // must give exactly one clicked and one doubleClicked.
        doubleClick(w);
        EXPECT_EQ(clicks, 1) << w->objectName().toStdString();
        EXPECT_EQ(doubles, 1) << w->objectName().toStdString();
        QObject::disconnect(w, nullptr, nullptr, nullptr);
    }
}

TEST_F(WindowCommandsTest, ADoubleClickOnThePortIndicatorTogglesThePortOnce) {
    start("1");
    const QByteArray before = settingsBytes();
    // With the port open at start, a double click toggles it once: the port closes and "Etat" is
    // written as "0".
    doubleClick(window->pageParametrage->Com_Led);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(window->ComPort1.Connected());
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    // The byte comparison proves the file was actually rewritten.
    EXPECT_NE(settingsBytes(), before);
    // On the sent-title label: one read-back query, then the title flow once (title and read-back).
    click(window->pageParametrage->Com_Led);
    // A single click reopens the port; sent() then drops what the reopening sent.
    ASSERT_TRUE(window->ComPort1.Connected());
    sent();
    doubleClick(window->pageParametrage->Com_Text_Label);
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT?", "PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
}

TEST_F(WindowCommandsTest, TheEventIndicatorTogglesThePortAndFollowsTheTrigger) {
    start("1", "[Ev\xE9nement]\r\nTexte d\xE9"
               "clencheur=PUB\r\nLigne ouverture 1=OUVRE\r\n");
    TComLed* led = window->pageAction->Evenement_Led;
    EXPECT_EQ(led->Led().State(), lsOff);
    // A title line starting with the trigger text "PUB" switches the event on; the wait allows for
    // the file watch to notice the change.
    ASSERT_TRUE(writeBytes(titleFile, "PUB - Spot 1\r\n"));
    ASSERT_TRUE(waitUntil([&] { return led->Led().State() == lsOn; }, 20000));
    // The port indicator's change handler ran: the status query, then the opening command and the title.
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT", "OUVRE", "PS_TEXT=PUB - SPOT 1", "PS_TEXT?"}));
    // The event indicator shares the port indicator's click handler, so one click closes the port
    // and stores "0".
    click(led);
    EXPECT_FALSE(window->ComPort1.Connected());
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    // The event stays on; the indicator is no port indicator.
    EXPECT_EQ(led->Led().State(), lsOn);
}

TEST_F(WindowCommandsTest, TheBatchButtonOpensSendsAndClosesThePort) {
    // The port starts closed and the first line has spaces around it; the sends below show it
    // trimmed to "RT=Un".
    start("0", "[Commandes]\r\nLigne 1= RT=Un \r\nLigne 2=PS=Deux\r\n");
    QToolButton* send = window->pageAmorcage->Commandes_Envoyer;
    // At each change of the batch: the button's state and whether the hourglass shows.
    QList<std::pair<bool, bool>> states;
    QObject::connect(&window->Batch, &PageAmorcageState::changed, [&] {
        states.append({send->isEnabled(), QApplication::overrideCursor() != nullptr});
    });
    send->click();
    // Two changes: while running, the button is disabled and the hourglass shows; at the end the
    // button is enabled before the cursor is restored.
    EXPECT_EQ(states, (QList<std::pair<bool, bool>>{{false, true}, {true, true}}));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(window->ComPort1.Connected());
    // Opening the port first sends the status query and the current title with its read-back, then
    // the batch lines in order.
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?", "RT=Un", "PS=Deux"}));
    // The batch closes the port again, so the stored open state stays "0".
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowCommandsTest, ABatchOnAPortThatCannotOpenShowsTheErrorAndLeavesThePortClosed) {
    start("0");
    // No device exists at this path, so the batch's open must fail.
    window->ComPort1.SetPort(QFile::encodeName(dir.path()) + "/ttyNONE");
    window->pageAmorcage->Commandes_Memo->setPlainText("RT=Un");
    window->pageAmorcage->Commandes_Envoyer->click();
    EXPECT_TRUE(window->pageAmorcage->Commandes_Envoyer->isEnabled());
    EXPECT_FALSE(window->ComPort1.Connected());
    // The cause in words, then the error with its number.
    EXPECT_EQ(window->pageParametrage->Com_Erreur->text(),
              QString::fromUtf8("Périphérique absent – Impossible d'ouvrir le port COM (Error: 2)"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowCommandsTest, QuittingDuringABatchLeavesNoPortOpen) {
    // "Retard=10000" goes into [COM]; the test relies on the batch still waiting at 500 ms, with
    // the port open and nothing sent to the encoder.
    start("0", "[Commandes]\r\nLigne 1=RT=Un\r\n", "Retard=10000\r\n");
    QTimer::singleShot(0, [&] { window->pageAmorcage->Commandes_Envoyer->click(); });
    QTimer::singleShot(500, [&] {
        EXPECT_TRUE(window->ComPort1.Connected());
        // Cleared so that the close quits instead of hiding the window in the tray.
        window->PIcone.ReduireSiFin = false;
        window->close();
    });
    // If the quit did not end the batch's wait, this guard ends the loop after 30 s with code 2
    // and leaves itself inactive, which fails the check below.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(30000);
    QApplication::exec();
    EXPECT_TRUE(guard.isActive()) << "the batch's wait did not end with the quit";
    EXPECT_FALSE(window->ComPort1.Connected());
    EXPECT_TRUE(window->pageAmorcage->Commandes_Envoyer->isEnabled());
    // The close came before any batch line was sent.
    EXPECT_TRUE(enc->receivedLines().empty());
}

TEST_F(WindowCommandsTest, TheEventPageSavesTheTriggerAsTypedAndTheOptionReversed) {
    start("0");
    PageAction* action = window->pageAction;
    // The trigger is typed with a leading space: the page keeps it as typed, but the stored value
    // below is "PUB".
    for (const QChar c : QString(" PUB")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(action->Evenement_Texte, &key);
    }
    EXPECT_EQ(window->Event.Evenement_Texte, " PUB");
    // The stored option is the reverse of the box: unchecked is "1", and a click on the box writes
    // "0".
    EXPECT_EQ(settings().ReadString(settings::SendTitles.section(), settings::SendTitles.key()), "1");
    action->Evenement_PasTitrer->click();
    EXPECT_EQ(settings().ReadString(settings::SendTitles.section(), settings::SendTitles.key()), "0");
    EXPECT_EQ(settings().ReadString(settings::TriggerText.section(), settings::TriggerText.key()), "PUB");
    EXPECT_EQ(action->Evenement_PasTitrer->text(), QString::fromUtf8("Ne pas titrer lors de la détection"));
    // Editing a list only starts the deferred save.
    action->Evenement_Ouverture->insertPlainText("OUVRE");
    EXPECT_TRUE(window->Saving.HorlogeEnregistrement.isActive());
    EXPECT_EQ(window->Event.Evenement_Ouverture, QByteArrayList{"OUVRE"});
}

TEST_F(WindowCommandsTest, TheAnnouncementButtonCreatesTheChosenFileOnYesAndWatchesIt) {
    start("1");
    PageAnnonce* page = window->pageAnnonce;
    EXPECT_TRUE(page->FichierAnnonce->isReadOnly());
    EXPECT_EQ(page->FichierAnnonce->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(page->FichierAnnonce->toolTip(), QString::fromUtf8("Fichier de titrage créé par Ondaline"));
    int questions = 0;
    // The file dialog and the creation question are replaced by lambdas; the question counts its
    // calls and always answers yes.
    page->OpenFichierAnnonce = [&](QWidget*) { return std::optional<QByteArray>(announcementFile); };
    page->CreationQuestion = [&](QWidget*) { return ++questions > 0; };
    page->FichierAnnonce_Source->click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(page->FichierAnnonce->text(), QFile::decodeName(announcementFile));
    EXPECT_EQ(settings().ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()),
              announcementFile);
    EXPECT_TRUE(window->Announcement.NotificationAnnonce.Active());
    // The announcement written by the station's tool goes on air; titles wait.
    sent();
    // Writing the announcement file triggers the watcher: the green indicator lights and the
    // information goes out upper-cased.
    ASSERT_TRUE(writeBytes(announcementFile, "[diffusion]\r\ninformation=Flash info\r\nprioritaire=0\r\n"));
    ASSERT_TRUE(waitUntil([&] { return page->AnnonceLedGreen->Led().State() == lsOn; }, 20000));
    EXPECT_EQ(page->AnnonceLedRed->Led().State(), lsOff);
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT=FLASH INFO", "PS_TEXT?"}));
    EXPECT_EQ(window->pageParametrage->Com_Text->text(), "FLASH INFO");
    // Cancelling empties the path.
    page->OpenFichierAnnonce = [](QWidget*) { return std::optional<QByteArray>(); };
    page->FichierAnnonce_Source->click();
    EXPECT_EQ(page->FichierAnnonce->text(), "");
    // The "unset" default shows the key was written with an empty value rather than removed.
    EXPECT_EQ(settings().ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key(), "unset"),
              "");
}

} // namespace
