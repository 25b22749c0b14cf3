// The main window over a long run: the built-in simulated encoder named on the link and in every journal line
// (the journal tab follows each exchange, the journal file is written), and a lost device given up by the user.

#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/exchangejournalpage.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomled.h"
#include "support/click.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "ui/widgets/drawntabwidget.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

TEST(WindowJournalTest, TheSimulatorSaysSoOnTheLinkAndInEveryJournalLine) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    PageParametrageState& page = *window.pageParametrageState;
    EXPECT_EQ(window.ClasseurRDS->tabText(window.ClasseurRDS->count() - 1), "Journal");
    EXPECT_TRUE(window.exchangeJournalPage->Journal_View->isReadOnly());
    EXPECT_TRUE(window.exchangeJournalPage->Journal_Folder->isEnabled());

    // No file manager answers: the folder's path is shown and put on the clipboard.
    QList<QUrl> asked;
    window.exchangeJournalPage->openFolder = [&asked](const QUrl& url) {
        asked << url;
        return false;
    };
    window.exchangeJournalPage->Journal_Folder->click();
    const QString folder = QFileInfo(QFile::decodeName(window.Journal.Path())).absolutePath();
    ASSERT_EQ(asked, QList<QUrl>{QUrl::fromLocalFile(folder)});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), folder);
    EXPECT_TRUE(window.exchangeJournalPage->folderLabel->text().endsWith(folder));
    EXPECT_FALSE(window.exchangeJournalPage->folderLabel->isHidden());

    page.Com_Port.Choose(page.Com_Port.IndexOfNoCase(BuiltInEncoder::EntryName()));
    page.Com_LedClick();
    ASSERT_TRUE(window.ComPort1.Connected());
    EXPECT_EQ(page.Com_Etat, "Connect\xE9 (simulateur)");
    EXPECT_EQ(window.pageParametrage->Com_Etat->text(), QString::fromUtf8("Connecté (simulateur)"));
    QPlainTextEdit* view = window.exchangeJournalPage->Journal_View;
    ASSERT_TRUE(waitUntil([&] { return view->toPlainText().contains("> PS_TEXT  <"); }, 20000));
    for (const QString& line : view->toPlainText().split('\n'))
        EXPECT_TRUE(line.contains("[simulateur]")) << line.toStdString();

    // The journal file holds the same lines once written out.
    window.Journal.Close();
    QFile file(QFile::decodeName(fenv.dossierDonnees() + "journal.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[simulateur]  > PS_TEXT  < "));
}

} // namespace

namespace {

// The real window with its port on a machine port: the device goes away while idle, the page shows the
// retries in the error colour, and a click on the link indicator (the user's close) ends them for good.
TEST(WindowReconnectionTest, TheUsersCloseOnTheWindowEndsTheRetries) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = &machine.addEncoder("ttyV0");
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));
    IniFile(fenv.settingsPath())
        .WriteString(settings::PortName.section(), settings::PortName.key(), machine.path("ttyV0"));
    IniFile(fenv.settingsPath()).WriteString(settings::PortOpen.section(), settings::PortOpen.key(), "1");
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    ASSERT_TRUE(window.ComPort1.Connected());
    PageParametrage& page = *window.pageParametrage;

    enc->stop();
    ASSERT_TRUE(waitUntil([&] { return page.Com_Etat->text() == QString::fromUtf8("Reconnexion…"); }, 20000));
    EXPECT_NE(page.Com_Etat->palette().color(QPalette::WindowText), page.palette().color(QPalette::WindowText));
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");

    testsupport::click(page.Com_Led);
    EXPECT_EQ(page.Com_Etat->text(), QString::fromUtf8("Arrêté"));
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    enc = &machine.addEncoder("ttyV0");
    // Longer than a retry period: nothing opens the port again.
    EXPECT_FALSE(waitUntil([&] { return window.ComPort1.Connected(); }, 2 * PortReconnector::RetryIntervalMs));
    EXPECT_TRUE(enc->receivedLines().isEmpty());
}

} // namespace

namespace {

// A journal that cannot be written is said on the port page; the program goes on exchanging.
TEST(WindowJournalTest, AJournalThatCannotBeWrittenIsSaidOnThePortPageAndExchangesGoOn) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator& enc = machine.addEncoder("ttyV0");
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees() + "journal.txt")); // a folder where the file should be
    IniFile(fenv.settingsPath())
        .WriteString(settings::PortName.section(), settings::PortName.key(), machine.path("ttyV0"));
    IniFile(fenv.settingsPath()).WriteString(settings::PortOpen.section(), settings::PortOpen.key(), "1");
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    PageParametrage& page = *window.pageParametrage;
    ASSERT_TRUE(waitUntil(
        [&] { return page.Com_Erreur->text().startsWith(QString::fromUtf8("Journal des échanges arrêté")); }, 20000));
    const qsizetype before = enc.receivedLines().size();
    window.pageParametrageState->Com_PS_LabelClick();
    EXPECT_TRUE(waitUntil([&] { return enc.receivedLines().size() > before; }, 20000));
}

} // namespace

namespace {

// An answer "NO" is a refusal: shown in Com_Erreur in the error colour with the command and the answer, and
// journalled; the next accepted command clears it. A value read back is no verdict.
TEST(WindowRefusalTest, ARefusedCommandIsShownInTheErrorColourUntilACommandIsAccepted) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    PageParametrageState& page = *window.pageParametrageState;
    page.Com_Port.Choose(page.Com_Port.IndexOfNoCase(BuiltInEncoder::EntryName()));
    page.Com_LedClick();
    ASSERT_TRUE(window.ComPort1.Connected());
    // An answer later than the response time-out counts as none, which neither shows nor clears a refusal:
    // a busy machine may hold the built-in encoder's thread longer than the default 100 ms.
    page.Com_Retard_PositionClick(PortChangeSender::Com_Delai_Position, 1000);
    const auto ask = [&](const QByteArray& request) {
        page.Requete = request;
        page.Requete_DemanderClick();
        EXPECT_TRUE(waitUntil([&] { return window.FileEnvoi.isEmpty(); }, 20000));
    };
    QLabel* error = window.pageParametrage->Com_Erreur;
    const QColor normal = error->palette().color(QPalette::WindowText);

    ask("BAD NAME=1");
    ASSERT_TRUE(waitUntil([&] { return page.Com_Erreur_Refusal(); }, 20000));
    EXPECT_EQ(page.Com_Erreur, "Commande refus\xE9"
                               "e par l'encodeur : BAD NAME=1 (r\xE9ponse NO)");
    EXPECT_EQ(error->text(), QString::fromUtf8("Commande refusée par l'encodeur : BAD NAME=1 (réponse NO)"));
    EXPECT_NE(error->palette().color(QPalette::WindowText), normal);
    ASSERT_TRUE(waitUntil(
        [&] {
            return window.exchangeJournalPage->Journal_View->toPlainText().contains(
                QString::fromUtf8("* Commande refusée par l'encodeur : BAD NAME=1"));
        },
        20000));

    ask("PS_TEXT?"); // a value: no verdict, the refusal stays
    EXPECT_TRUE(page.Com_Erreur_Refusal());
    ask("PS_TEXT=OK");
    ASSERT_TRUE(waitUntil([&] { return !page.Com_Erreur_Refusal(); }, 20000));
    EXPECT_EQ(page.Com_Erreur, "(aucune) ");
    EXPECT_EQ(error->palette().color(QPalette::WindowText), normal);
}

} // namespace
