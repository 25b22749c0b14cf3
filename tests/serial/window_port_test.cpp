// The port page inside the main window on the offscreen platform: the start sequence's port steps, the
// controls bound to the page's handlers, and the port state kept over the window's end.

#include "app/dossier_donnees.h"
#include "app/widgets/todlpluginrds.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "serial/ecomport.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomcombobox.h"
#include "serial/widgets/tcomled.h"

#include "support/click.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "support/window_sends.h"
#include "ui/titre_programme.h"
#include "ui/widgets/pageintitule.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

using testsupport::click;
using testsupport::waitUntil;

class WindowPortTest : public testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));
        enc = &machine.addEncoder("ttyV0");
    }
    void TearDown() override { window.reset(); }
    IniFile settings() const { return IniFile(SettingsPath(fenv.dossierDonnees(), ExecutablePath())); }
    void store(const QByteArray& content) {
        QFile f(QFile::decodeName(settings().Path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void start() {
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        sends = std::make_unique<testsupport::WindowSends>(*window, *enc);
        window->FormCreate();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        page = window->pageParametrage;
        engine = window->pageParametrageState;
    }
    bool idle() { return testsupport::WindowAtRest(*window); }

    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    std::unique_ptr<TODLPluginRDS> window;
    PageParametrage* page = nullptr;
    PageParametrageState* engine = nullptr;
    std::unique_ptr<testsupport::WindowSends> sends;
};

TEST_F(WindowPortTest, StartRestoresOpensThePortItLeftOpenAndSavesThePortSettings) {
    store("[COM]\r\nPort=" + machine.path("ttyV0") +
          "\r\nVitesse=19200\r\nEtat=1\r\nRetard=100\r\n[Flux]\r\nNom= Radio Test \r\n");
    start();
    EXPECT_TRUE(window->ComPort1.Connected());
    EXPECT_EQ(window->ComPort1.BaudRate(), br19200);
    EXPECT_FALSE(window->State.DemarrageEnCours);
    EXPECT_EQ(window->CurrentSendSettings.delayMs, 100);
    EXPECT_EQ(window->windowTitle(), "Radio Test - Ondaline Plugin RDS");
    // Opening: the status query, then the title flow (no title file: an empty text, which is not sent) with its
    // read-back; the response-wait switch at the end of the start runs the flow again and queries the status.
    EXPECT_EQ(sends->take(), (QByteArrayList{"PS_TEXT", "PS_TEXT?", "PS_TEXT?", "PS_TEXT"}));
    EXPECT_EQ(enc->lineSettings().baudRate, 19200);
    EXPECT_EQ(page->Com_PS->text(), "PS_TEXT=");
    EXPECT_TRUE(page->Com_PS->font().bold());
    EXPECT_EQ(page->Com_Etat->text(), QString::fromUtf8("Connecté"));
    const IniFile ini = settings();
    EXPECT_EQ(ini.ReadString(settings::DataBits.section(), settings::DataBits.key()), "8");
    EXPECT_EQ(ini.ReadString(settings::StreamName.section(), settings::StreamName.key()), "Radio Test");
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
}

// A port left open whose device is absent at the start is waited for: the start goes on to its end, the
// page says why in words and shows the port absent but chosen, and the port opens when its device is back.
// The start does not stop there: its last steps still run (the response-wait switch saves the port settings).
TEST_F(WindowPortTest, AnAbsentPortLeftOpenIsWaitedForWithItsCauseOnThePageAndTheStartGoesOn) {
    const QByteArray path = machine.path("ttyV0");
    store("[COM]\r\nPort=" + path + "\r\nEtat=1\r\n");
    enc->stop();
    start();
    EXPECT_FALSE(window->ComPort1.Connected());
    EXPECT_TRUE(
        page->Com_Erreur->text().startsWith(QString::fromUtf8("Périphérique absent – Impossible d'ouvrir le port COM")))
        << page->Com_Erreur->text().toStdString();
    EXPECT_FALSE(window->State.DemarrageEnCours);
    EXPECT_EQ(settings().ReadString(settings::BaudRate.section(), settings::BaudRate.key(), "none"),
              "9600"); // the last step ran
    EXPECT_EQ(page->Com_Etat->text(), QString::fromUtf8("Reconnexion…"));
    EXPECT_EQ(page->Com_Port->currentText(), QString::fromLocal8Bit(path + " (absent)"));
    EXPECT_EQ(settings().ReadString(settings::PortName.section(), settings::PortName.key()), path);

    machine.addEncoder("ttyV0");
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->ComPort1.Connected(); }, 20000));
    EXPECT_EQ(page->Com_Etat->text(), QString::fromUtf8("Connecté"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return page->Com_Port->currentText() == QString::fromLocal8Bit(path); }));
}

// A bridge's link outside the device folder is typed into the port box and confirmed with Enter.
TEST_F(WindowPortTest, APathTypedInThePortBoxAndConfirmedIsChosenAndStored) {
    store("[COM]\r\nPort=" + machine.path("ttyV0") + "\r\n");
    start();
    QTemporaryDir elsewhere;
    EncoderSimulator bridge;
    const QByteArray link = QFile::encodeName(elsewhere.filePath("ttyBRIDGE"));
    ASSERT_TRUE(bridge.start(link)) << bridge.errorString().constData();
    QLineEdit* box = page->Com_Port->lineEdit();
    ASSERT_NE(box, nullptr) << "the port box takes typed paths";
    box->setText(QString::fromLocal8Bit(link));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(window->ComPort1.Port(), link);
    EXPECT_EQ(page->Com_Port->currentText(), QString::fromLocal8Bit(link));
    EXPECT_EQ(settings().ReadString(settings::PortName.section(), settings::PortName.key()), link);

    box->setText("/nowhere/ttyX");
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(window->ComPort1.Port(), link) << "a path that is no device changes nothing";
    EXPECT_EQ(page->Com_Erreur->text(), QString::fromUtf8("Périphérique absent : /nowhere/ttyX"));
}

TEST_F(WindowPortTest, QuittingWithThePortOpenKeepsItsStateClosingByHandDoesNot) {
    store("[COM]\r\nPort=" + machine.path("ttyV0") + "\r\n");
    start();
    click(page->Com_Led);
    ASSERT_TRUE(window->ComPort1.Connected());
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    window.reset();
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");

    start();
    ASSERT_TRUE(window->ComPort1.Connected());
    click(page->Com_Etat);
    EXPECT_FALSE(window->ComPort1.Connected());
    window.reset();
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
}

TEST_F(WindowPortTest, ControlsAsDesigned) {
    start();
    EXPECT_EQ(page->Com_Commande->maxLength(), 64);
    EXPECT_EQ(page->Com_Commande->text(), "PS_TEXT");
    EXPECT_EQ(page->Com_Commande->palette().color(QPalette::Text), QColor(Qt::blue));
    // Stored colour 14607076 = 0xDEE2E4, blue-green-red order.
    EXPECT_EQ(page->Com_Bps->palette().color(QPalette::Base), QColor(228, 226, 222));
    EXPECT_EQ(page->Com_Bps->count(), 15);
    EXPECT_EQ(page->Com_Port->itemText(page->Com_Port->count() - 1), "Simulateur RDS");
    struct Spinner {
        QSpinBox* spin;
        QLineEdit* box;
        int min, value;
        const char* hint;
    };
    for (const Spinner& s :
         {Spinner{page->Com_Retard_Position, page->Com_Retard, 0, 0,
                  "Délai en millisecondes avant d'envoyer chaque commande"},
          Spinner{page->Com_Delai_Position, page->Com_Delai, 50, 100, "Temps maximum d'attente pour la réponse."}}) {
        EXPECT_EQ(s.spin->minimum(), s.min);
        EXPECT_EQ(s.spin->maximum(), 10000);
        EXPECT_EQ(s.spin->singleStep(), 50);
        EXPECT_EQ(s.spin->value(), s.value);
        EXPECT_TRUE(s.box->isReadOnly());
        EXPECT_EQ(s.box->toolTip(), QString::fromUtf8(s.hint));
    }
    EXPECT_FALSE(page->Requete_Demander->isEnabled());
    EXPECT_EQ(page->Com_Erreur->text(), "(aucune) ");
    EXPECT_EQ(page->Com_Text->text(), QString::fromUtf8("(indéfini) "));
    EXPECT_TRUE(page->Com_Text->font().italic());
    EXPECT_EQ(page->Com_Etat->text(), QString::fromUtf8("Arrêté"));
    // The state and the indicator are the port's switch: a hand over them and a tooltip that says so.
    for (QWidget* bascule : std::initializer_list<QWidget*>{page->Com_Etat, page->Com_Led}) {
        EXPECT_EQ(bascule->cursor().shape(), Qt::PointingHandCursor) << bascule->objectName().toStdString();
        EXPECT_EQ(bascule->toolTip(), "Cliquez pour ouvrir ou fermer le port");
    }
}

TEST_F(WindowPortTest, TheUsersActionsReachTheHandlers) {
    store("[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=1\r\n");
    start();
    sends->take();

    // A spinner arrow saves only.
    page->Com_Retard_Position->stepUp();
    EXPECT_EQ(settings().ReadInteger(settings::SendDelay.section(), settings::SendDelay.key(), -1), 50);
    EXPECT_TRUE(window->FileEnvoi.isEmpty());
    page->Com_Retard_Position->stepDown();

    // A list choice applies, saves and queries.
    emit page->Com_Parite->activated(page->Com_Parite->findText("Impaire"));
    EXPECT_EQ(settings().ReadString(settings::Parity.section(), settings::Parity.key()), "Impaire");
    EXPECT_EQ(sends->take(), (QByteArrayList{"PS_TEXT?", "PS_TEXT"})); // the empty title is not sent

    // Enter in the request box sends it; the answer shows in the answer box as it came.
    enc->queueRawReply("A & B\r\n");
    page->Requete->setText("QUI?");
    ASSERT_TRUE(page->Requete_Demander->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(page->Requete, &enter);
    EXPECT_TRUE(waitUntil([&] { return page->Reponse->text() == "A & B"; }));

    // A label shows one ampersand for the doubled one of its caption.
    enc->queueRawReply("Rock & Roll\r\n");
    click(page->Com_PS_Label);
    EXPECT_TRUE(waitUntil([&] { return page->Com_PS->text() == "Rock & Roll"; }));

    // The switch clears the answer box and disables the request button.
    page->Com_Delai_Desactiver->click();
    EXPECT_TRUE(engine->Com_Delai_Desactiver);
    EXPECT_EQ(page->Reponse->text(), "");
    EXPECT_FALSE(page->Requete_Demander->isEnabled());
    EXPECT_FALSE(page->Reponse->isEnabled());
    EXPECT_TRUE(window->CurrentSendSettings.responseWaitOff);
    click(page->Com_Delai_Desactiver_Label);
    EXPECT_FALSE(page->Com_Delai_Desactiver->isChecked());

    // A port error lands in the error label; a click on its caption clears it.
    reportApplicationError(EComPort(CE_OpenFailed, EACCES));
    EXPECT_TRUE(page->Com_Erreur->toolTip().contains("dialout"));
    click(page->Com_Erreur_Label);
    EXPECT_EQ(page->Com_Erreur->text(), "(aucune) ");
    EXPECT_EQ(page->Com_Erreur->toolTip(), "");
}

TEST_F(WindowPortTest, TheStreamNameIsSavedTrimmedAndNamesTheWindow) {
    start();
    window->pageIntitule->Options_NomFlux->setText("  Ma Radio  ");
    EXPECT_EQ(settings().ReadString(settings::StreamName.section(), settings::StreamName.key()), "Ma Radio");
    EXPECT_EQ(window->windowTitle(), "Ma Radio - Ondaline Plugin RDS");
    window->pageIntitule->Options_NomFlux->setText(" ");
    EXPECT_EQ(window->windowTitle().toLatin1(), TitreProgramme(true));
    EXPECT_EQ(window->pageIntitule->Options_NomFlux->maxLength(), 50);
}

} // namespace
