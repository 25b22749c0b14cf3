// The exchange journal: the line of an exchange, the file it is written to (later, by its own thread),
// rotation, the entries kept for the view, and a folder that cannot be written.

#include "serial/exchangejournal.h"
#include "serial/journal_line.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::waitUntil;

const QDateTime kQuand(QDate(2026, 12, 13), QTime(3, 45, 12, 345));

QByteArray contenu(const QByteArray& chemin) {
    QFile f(QFile::decodeName(chemin));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(LigneJournalTest, OneLinePerExchangeWithControlBytesEscaped) {
    ResultatEchange e;
    e.commande = "PS_TEXT=CAF\xC9";
    e.recu = "+\r\n\r\n";
    e.dureeMs = 102;
    EXPECT_EQ(LigneEchange(kQuand, e, {}, false),
              QString::fromUtf8("2026-12-13 03:45:12.345  > PS_TEXT=CAFÉ  < +\\r\\n\\r\\n  (102 ms)"));
    EXPECT_EQ(LigneEchange(kQuand, e, {}, true).mid(23, 16), "  [simulateur]  ");
    e.recu.clear();
    EXPECT_TRUE(LigneEchange(kQuand, e, {}, false).endsWith(QString::fromUtf8("< (aucune réponse)  (102 ms)")));
    EXPECT_TRUE(LigneEchange(kQuand, e, "Echec (Error: 5)", false).contains("! Echec (Error: 5)"));
    EXPECT_EQ(EchapperOctets(QByteArray("a\0b\\c\td\x7F\x01", 9)), "a\\0b\\\\c\\td\\x7F\\x01");
    EXPECT_EQ(LigneEvenement(kQuand, "Liaison perdue", false), "2026-12-13 03:45:12.345  * Liaison perdue");
}

class JournalTest : public ::testing::Test {
protected:
    QByteArray dossier() const { return QFile::encodeName(dir.path()) + '/'; }
    QTemporaryDir dir;
};

TEST_F(JournalTest, EntriesReachTheFileWithinASecondOrTwoAndAtTheEnd) {
    JournalEchanges journal;
    journal.Ajouter("avant l'ouverture");
    journal.Ouvrir(dossier());
    journal.Ajouter(QString::fromUtf8("entrée é"));
    EXPECT_TRUE(waitUntil([&] { return contenu(journal.Chemin()).size() > 0; }));
    EXPECT_EQ(contenu(journal.Chemin()), QString::fromUtf8("avant l'ouverture\nentrée é\n").toUtf8());
    journal.Ajouter("derniere");
    journal.Fermer();
    EXPECT_TRUE(contenu(journal.Chemin()).endsWith("derniere\n"));
}

TEST_F(JournalTest, TheFileTurnsOverAtOneMebibyteKeepingThreeOldOnes) {
    const QString ligne(1000, 'x');
    {
        JournalEchanges journal;
        journal.Ouvrir(dossier());
        for (int tour = 0; tour < 5; ++tour) {
            for (int i = 0; i < 1100; ++i) // a little over 1 MiB each turn
                journal.Ajouter(ligne);
            journal.Fermer();
        }
    }
    const QList<QByteArray> fichiers = FichiersJournal(dossier());
    ASSERT_EQ(fichiers.size(), 4);
    for (const QByteArray& f : fichiers) {
        EXPECT_TRUE(QFile::exists(QFile::decodeName(f))) << f.constData();
        EXPECT_LE(QFile(QFile::decodeName(f)).size(), JournalEchanges::TailleMax);
    }
    EXPECT_FALSE(QFile::exists(QFile::decodeName(dossier() + "journal.txt.4")));
}

TEST_F(JournalTest, TheViewKeepsTheLastEntriesFromTheFileAndTheRun) {
    {
        JournalEchanges journal;
        journal.Ouvrir(dossier());
        for (int i = 0; i < 600; ++i)
            journal.Ajouter("ancien " + QString::number(i));
    }
    JournalEchanges journal;
    journal.Ouvrir(dossier());
    ASSERT_EQ(journal.Derniers().size(), JournalEchanges::Visibles);
    EXPECT_EQ(journal.Derniers().first(), "ancien 100");
    int ajoutes = 0;
    QObject::connect(&journal, &JournalEchanges::Ajoute, [&] { ++ajoutes; });
    journal.Ajouter("nouveau");
    EXPECT_EQ(journal.Derniers().size(), JournalEchanges::Visibles);
    EXPECT_EQ(journal.Derniers().last(), "nouveau");
    EXPECT_EQ(ajoutes, 1);
}

TEST_F(JournalTest, AFolderThatCannotBeWrittenStopsTheJournalAndSaysSoOnce) {
    const QByteArray bloque = dossier() + "journal.txt";
    ASSERT_EQ(::mkdir(bloque.constData(), 0755), 0); // a folder where the file should be
    JournalEchanges journal;
    QByteArrayList interrompu;
    QObject::connect(&journal, &JournalEchanges::Interrompu, [&](const QByteArray& m) { interrompu.append(m); });
    journal.Ouvrir(dossier());
    journal.Ajouter("un");
    journal.Fermer();
    EXPECT_TRUE(waitUntil([&] { return interrompu.size() == 1; }));
    journal.Ajouter("deux");
    journal.Fermer();
    QCoreApplication::processEvents();
    EXPECT_EQ(interrompu.size(), 1);
    EXPECT_TRUE(interrompu.first().contains("journal.txt"));
}

TEST_F(JournalTest, NothingIsWrittenOnceAnUninstallIsUnderWay) {
    JournalEchanges journal;
    journal.Ouvrir(dossier());
    journal.Seal(); // what a confirmed uninstall does to the window's journal
    journal.Ajouter("trop tard");
    journal.Fermer();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(journal.Chemin())));
}

} // namespace
