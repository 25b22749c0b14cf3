// The main window with the built-in simulated encoder: the link says it is the simulator, the journal tab
// follows every exchange, each line marked as a simulator session, and the journal file is written.

#include "support/fenetre_env.h"
#include "app/widgets/todlpluginrds.h"
#include "serial/portpage.h"
#include "serial/widgets/pagejournal.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/etiquettecliquable.h"
#include "support/wait.h"
#include "ui/widgets/drawntabwidget.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

TEST(FenetreJournalTest, TheSimulatorSaysSoOnTheLinkAndInEveryJournalLine) {
    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    QDir().mkpath(QFile::decodeName(DossierDonnees));
    TODLPluginRDS fenetre{QByteArray()};
    fenetre.FormCreate();
    PortPage& page = *fenetre.pagePort;
    EXPECT_EQ(fenetre.ClasseurRDS->tabText(fenetre.ClasseurRDS->count() - 1), "Journal");
    EXPECT_TRUE(fenetre.pageJournal->Journal_Vue->isReadOnly());
    EXPECT_TRUE(fenetre.pageJournal->Journal_Dossier->isEnabled());

    page.Com_Port.Choose(page.Com_Port.IndexOfNoCase(BuiltInEncoder::EntryName()));
    page.Com_LedClick();
    ASSERT_TRUE(fenetre.ComPort1.Connected());
    EXPECT_EQ(page.Com_Etat, "Connect\xE9 (simulateur)");
    EXPECT_EQ(fenetre.pageParametrage->Com_Etat->text(), QString::fromUtf8("Connecté (simulateur)"));
    QPlainTextEdit* vue = fenetre.pageJournal->Journal_Vue;
    ASSERT_TRUE(waitUntil([&] { return vue->toPlainText().contains("> PS_TEXT  <"); }, 20000));
    for (const QString& ligne : vue->toPlainText().split('\n'))
        EXPECT_TRUE(ligne.contains("[simulateur]")) << ligne.toStdString();

    // The journal file holds the same lines once written out.
    fenetre.Journal.Fermer();
    QFile fichier(QFile::decodeName(DossierDonnees + "journal.txt"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichier.readAll().contains("[simulateur]  > PS_TEXT  < "));
}

} // namespace
