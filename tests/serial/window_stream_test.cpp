// The whole titling path inside the main window on the offscreen platform: a title file, the title page and
// the port page bound to one titling flow, and a real port on an encoder simulator. Every change the user
// makes re-sends the title at once; the encoder's record shows what went out, in order.

#include "app/dossier_donnees.h"
#include "app/widgets/todlpluginrds.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomled.h"
#include "support/click.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "support/window_sends.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/titre_programme.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using testsupport::click;
using testsupport::waitUntil;
using testsupport::writeBytes;

const QString kUndefined = QString::fromUtf8("(indéfini) ");

// Types text into a line edit key by key, as the user does (each key is one edit).
void type(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &key);
    }
}

class WindowStreamTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        enc = &machine.addEncoder("ttyV0");
        titleFile = QFile::encodeName(dir.path()) + "/Ondaline.txt";
        ASSERT_TRUE(writeBytes(titleFile, "No\xEBl \xE0 Paris\r\n"));
    }
    void TearDown() override { window.reset(); }
    IniFile settings() const { return IniFile(SettingsPath(fenv.dossierDonnees(), ExecutablePath())); }

    // Starts the window with the port open on the simulator and the title file selected, waits for the start's
    // sending to end and forgets it.
    void startOpen(const QByteArray& moreCom = {}) {
        ASSERT_TRUE(writeBytes(settings().Path(), "[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=1\r\n" +
                                                      moreCom + "[Titrage]\r\nSource=" + titleFile + "\r\n"));
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        sends = std::make_unique<testsupport::WindowSends>(*window, *enc);
        window->FormCreate();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        ASSERT_TRUE(window->ComPort1.Connected());
        ASSERT_EQ(window->Titling.Source(), titleFile);
        sends->take();
        port = window->pageParametrage;
        titles = window->pageTitrage;
    }
    bool idle() { return testsupport::WindowAtRest(*window); }
    // Waits for the queue to drain and returns what the encoder received since the last call, then forgets it.
    QByteArrayList sent() { return sends->take(); }

    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    QByteArray titleFile;
    std::unique_ptr<TODLPluginRDS> window;
    PageParametrage* port = nullptr;
    PageTitrage* titles = nullptr;
    std::unique_ptr<testsupport::WindowSends> sends;
};

TEST_F(WindowStreamTest, EachTitlingChangeResendsTheTitleAtOnce) {
    startOpen();

    // Each key typed into the prefix is one change, sent with its read-back query, and saved.
    type(titles->Titrage_Prefixe, "FM");
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT=FNOEL A PARIS", "PS_TEXT?", "PS_TEXT=FMNOEL A PARIS", "PS_TEXT?"}));
    EXPECT_EQ(settings().ReadProtectedString(settings::TitlePrefix.section(), settings::TitlePrefix.key()), "FM");
    EXPECT_EQ(port->Com_PS->text(), "FMNOEL A PARIS"); // the simulator's read-back answer
    EXPECT_EQ(port->Com_Text->text(), "FMNOEL A PARIS");

    // "Tout en majuscules" off: the title keeps its letter case.
    titles->Titrage_Option1->click();
    ASSERT_FALSE(titles->Titrage_Option1->isChecked());
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT=FMNoel a Paris", "PS_TEXT?"}));
    EXPECT_EQ(settings().ReadString(settings::UpperCase.section(), settings::UpperCase.key()), "0");
    EXPECT_EQ(titles->Titre_Courant->text(), "FMNoel a Paris");

    // A new command template: the title goes out under the new name, with "=" and "?" added.
    port->Com_Commande->setText("RT");
    EXPECT_EQ(sent(), (QByteArrayList{"RT=FMNoel a Paris", "RT?"}));
    EXPECT_EQ(settings().ReadProtectedString(settings::CommandTemplate.section(), settings::CommandTemplate.key()),
              "RT");
    EXPECT_EQ(port->Com_PS->text(), "FMNoel a Paris");

    // A new title in the file goes out the same way.
    ASSERT_TRUE(writeBytes(titleFile, "Rock & Roll\r\n"));
    ASSERT_TRUE(waitUntil([&] { return enc->receivedLines().size() >= 2; }));
    EXPECT_EQ(sent(), (QByteArrayList{"RT=FMRock & Roll", "RT?"}));
    EXPECT_EQ(port->Com_PS->text(), "FMRock & Roll");
}

TEST_F(WindowStreamTest, ClosingAndReopeningFromTheIndicator) {
    startOpen();
    ASSERT_EQ(port->Com_Text->text(), "NOEL A PARIS");

    click(port->Com_Led);
    ASSERT_FALSE(window->ComPort1.Connected());
    EXPECT_TRUE(window->FileEnvoi.isEmpty());
    EXPECT_EQ(sent(), QByteArrayList{});
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    EXPECT_EQ(port->Com_Etat->text(), QString::fromUtf8("Arrêté"));
    EXPECT_EQ(port->Com_Text->text(), kUndefined);
    EXPECT_EQ(port->Com_PS->text(), kUndefined);
    // The title page still shows what the file holds.
    EXPECT_EQ(titles->Titre_Courant->text(), "NOEL A PARIS");

    click(port->Com_Led);
    ASSERT_TRUE(window->ComPort1.Connected());
    EXPECT_EQ(sent(), (QByteArrayList{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
    EXPECT_EQ(settings().ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    EXPECT_EQ(port->Com_Etat->text(), QString::fromUtf8("Connecté"));
    EXPECT_EQ(port->Com_Text->text(), "NOEL A PARIS");
    EXPECT_EQ(port->Com_PS->text(), "NOEL A PARIS");
}

// With the response wait off ("Désactiver" ticked) nothing asks the encoder anything: titles go out alone.
TEST_F(WindowStreamTest, WithTheResponseWaitOffNoQueryIsSent) {
    startOpen("D\xE9lai OFF=1\r\n");
    ASSERT_TRUE(port->Com_Delai_Desactiver->isChecked());

    type(titles->Titrage_Prefixe, "X");
    EXPECT_EQ(sent(), QByteArrayList{"PS_TEXT=XNOEL A PARIS"});
    click(port->Com_Led);
    click(port->Com_Led);
    ASSERT_TRUE(window->ComPort1.Connected());
    EXPECT_EQ(sent(), QByteArrayList{"PS_TEXT=XNOEL A PARIS"});
    port->Com_Commande->setText("RT");
    EXPECT_EQ(sent(), QByteArrayList{"RT=XNOEL A PARIS"});
    EXPECT_EQ(port->Com_PS->text(), kUndefined);

    // Ticking it by hand while running does the same.
    port->Com_Delai_Desactiver->click();
    ASSERT_FALSE(port->Com_Delai_Desactiver->isChecked());
    EXPECT_EQ(sent(), (QByteArrayList{"RT=XNOEL A PARIS", "RT?", "RT"}));
    port->Com_Delai_Desactiver->click();
    EXPECT_EQ(sent(), QByteArrayList{"RT=XNOEL A PARIS"});
    type(titles->Titrage_Prefixe, "Y");
    EXPECT_EQ(sent(), QByteArrayList{"RT=XYNOEL A PARIS"});
}

} // namespace
