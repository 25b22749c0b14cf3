// The exchange journal: the line of an exchange, the file it is written to (later, by its own thread),
// rotation, the entries kept for the view, and a folder that cannot be written.

#include "serial/exchangejournal.h"
#include "serial/journal_line.h"
#include "support/small_tmpfs.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::waitUntil;

const QDateTime kWhen(QDate(2026, 12, 13), QTime(3, 45, 12, 345));

QByteArray contents(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(JournalLineTest, OneLinePerExchangeWithControlBytesEscaped) {
    ExchangeResult e;
    e.command = "PS_TEXT=CAF\xC9";
    e.received = "+\r\n\r\n";
    e.durationMs = 102;
    EXPECT_EQ(ExchangeLine(kWhen, e, {}, false),
              QString::fromUtf8("2026-12-13 03:45:12.345  > PS_TEXT=CAFÉ  < +\\r\\n\\r\\n  (102 ms)"));
    EXPECT_EQ(ExchangeLine(kWhen, e, {}, true).mid(23, 16), "  [simulateur]  ");
    e.received.clear();
    EXPECT_TRUE(ExchangeLine(kWhen, e, {}, false).endsWith(QString::fromUtf8("< (aucune réponse)  (102 ms)")));
    EXPECT_TRUE(ExchangeLine(kWhen, e, "Echec (Error: 5)", false).contains("! Echec (Error: 5)"));
    EXPECT_EQ(EscapeBytes(QByteArray("a\0b\\c\td\x7F\x01", 9)), "a\\0b\\\\c\\td\\x7F\\x01");
    EXPECT_EQ(EventLine(kWhen, "Liaison perdue", false), "2026-12-13 03:45:12.345  * Liaison perdue");
}

class JournalTest : public ::testing::Test {
protected:
    QByteArray folder() const { return QFile::encodeName(dir.path()) + '/'; }
    QTemporaryDir dir;
};

TEST_F(JournalTest, EntriesReachTheFileWithinASecondOrTwoAndAtTheEnd) {
    ExchangeJournal journal;
    journal.Add("avant l'ouverture");
    journal.Open(folder());
    journal.Add(QString::fromUtf8("entrée é"));
    EXPECT_TRUE(waitUntil([&] { return contents(journal.Path()).size() > 0; }));
    EXPECT_EQ(contents(journal.Path()), QString::fromUtf8("avant l'ouverture\nentrée é\n").toUtf8());
    journal.Add("derniere");
    journal.Close();
    EXPECT_TRUE(contents(journal.Path()).endsWith("derniere\n"));
}

TEST_F(JournalTest, TheFileTurnsOverAtOneMebibyteKeepingThreeOldOnes) {
    const QString line(1000, 'x');
    {
        ExchangeJournal journal;
        journal.Open(folder());
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < 1100; ++i) // a little over 1 MiB each turn
                journal.Add(line);
            journal.Close();
        }
    }
    const QList<QByteArray> files = JournalFiles(folder());
    ASSERT_EQ(files.size(), 4);
    for (const QByteArray& f : files) {
        EXPECT_TRUE(QFile::exists(QFile::decodeName(f))) << f.constData();
        EXPECT_LE(QFile(QFile::decodeName(f)).size(), ExchangeJournal::MaxSize);
    }
    EXPECT_FALSE(QFile::exists(QFile::decodeName(folder() + "journal.txt.4")));
}

// Turning over never cuts an entry: every file holds whole lines only, and read oldest first the files hold
// the run's last entries in order, none missing. Entries of varied lengths put the 1 MiB mark anywhere in a
// line.
TEST_F(JournalTest, TurningOverKeepsEveryEntryWholeAndInOrder) {
    const auto entry = [](int i) { return QString::number(i) + ' ' + QString(700 + (i * 37) % 600, 'x'); };
    const int count = 3000; // about three files' worth
    {
        ExchangeJournal journal;
        journal.Open(folder());
        for (int i = 0; i < count; ++i) {
            journal.Add(entry(i));
            if (i % 700 == 0) journal.Close(); // writes of many sizes
        }
    }
    QByteArray all;
    QList<QByteArray> files = JournalFiles(folder());
    std::reverse(files.begin(), files.end());
    for (const QByteArray& f : files) {
        const QByteArray text = contents(f);
        if (text.isEmpty()) continue;
        EXPECT_TRUE(text.endsWith('\n')) << f.constData();
        all += text;
    }
    const QList<QByteArray> lines = all.chopped(1).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    const int first = count - int(lines.size());
    for (int k = 0; k < lines.size(); ++k)
        ASSERT_EQ(lines[k], entry(first + k).toUtf8()) << "entry " << first + k;
    EXPECT_EQ(first, 0); // three files' worth: nothing has fallen off the oldest one yet
}

TEST_F(JournalTest, TheViewKeepsTheLastEntriesFromTheFileAndTheRun) {
    {
        ExchangeJournal journal;
        journal.Open(folder());
        for (int i = 0; i < 600; ++i)
            journal.Add("ancien " + QString::number(i));
    }
    ExchangeJournal journal;
    journal.Open(folder());
    ASSERT_EQ(journal.Latest().size(), ExchangeJournal::VisibleLines);
    EXPECT_EQ(journal.Latest().first(), "ancien 100");
    int added = 0;
    QObject::connect(&journal, &ExchangeJournal::Added, [&] { ++added; });
    journal.Add("nouveau");
    EXPECT_EQ(journal.Latest().size(), ExchangeJournal::VisibleLines);
    EXPECT_EQ(journal.Latest().last(), "nouveau");
    EXPECT_EQ(added, 1);
}

TEST_F(JournalTest, AFolderThatCannotBeWrittenStopsTheJournalAndSaysSoOnce) {
    const QByteArray blocker = folder() + "journal.txt";
    ASSERT_EQ(::mkdir(blocker.constData(), 0755), 0); // a folder where the file should be
    ExchangeJournal journal;
    QByteArrayList stopped;
    QObject::connect(&journal, &ExchangeJournal::Stopped, [&](const QByteArray& m) { stopped.append(m); });
    journal.Open(folder());
    journal.Add("un");
    journal.Close();
    EXPECT_TRUE(waitUntil([&] { return stopped.size() == 1; }));
    journal.Add("deux");
    journal.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped.first().contains("journal.txt"));
}

TEST_F(JournalTest, NothingIsWrittenOnceAnUninstallIsUnderWay) {
    ExchangeJournal journal;
    journal.Open(folder());
    journal.Seal(); // what a confirmed uninstall does to the window's journal
    journal.Add("trop tard");
    journal.Close();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(journal.Path())));
}

TEST_F(JournalTest, ASymbolicLinkInTheJournalsPlaceIsNotFollowed) {
    const QByteArray victim = folder() + "victim.txt";
    ASSERT_TRUE(QFile::link(QFile::decodeName(victim), QFile::decodeName(folder() + "journal.txt")));
    {
        QFile f(QFile::decodeName(victim));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intact\n");
    }
    ExchangeJournal journal;
    QByteArrayList stopped;
    QObject::connect(&journal, &ExchangeJournal::Stopped, [&](const QByteArray& m) { stopped.append(m); });
    journal.Open(folder());
    journal.Add("un");
    journal.Close();
    EXPECT_TRUE(waitUntil([&] { return stopped.size() == 1; }));
    EXPECT_EQ(contents(victim), "intact\n");
    EXPECT_TRUE(QFileInfo(QFile::decodeName(folder() + "journal.txt")).isSymLink());
}

// A full data disk: the entries of that time are lost (said once), the file keeps whole lines only, and the
// journal goes on by itself once there is room again, after a line that tells how many entries were lost.
TEST_F(JournalTest, AFullDiskLosesItsEntriesThenTheJournalResumesAndSaysHowManyWereLost) {
    testsupport::SmallTmpfs disque;
    if (!disque.mounted()) GTEST_SKIP() << disque.mountError().constData();
    ExchangeJournal journal;
    QByteArrayList stopped;
    QObject::connect(&journal, &ExchangeJournal::Stopped, [&](const QByteArray& m) { stopped.append(m); });
    journal.Open(disque.path() + '/');
    journal.Add("avant");
    journal.Close();
    ASSERT_EQ(contents(journal.Path()), "avant\n");

    // Only the rest of the journal's last page is left: each batch below is longer, so it goes in part before
    // the disk refuses it.
    ASSERT_TRUE(disque.fill());
    journal.Add(QString(3000, 'a'));
    journal.Add(QString(3000, 'b'));
    journal.Close();
    journal.Add(QString(5000, 'p'));
    journal.Close();
    EXPECT_TRUE(waitUntil([&] { return stopped.size() == 1; }));
    EXPECT_EQ(contents(journal.Path()), "avant\n");

    disque.release();
    journal.Add("apres");
    journal.Close();
    const QList<QByteArray> lines = contents(journal.Path()).split('\n');
    ASSERT_EQ(lines.size(), 4) << contents(journal.Path()).constData();
    EXPECT_EQ(lines[0], "avant");
    EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8("  * Journal des échanges repris : 3 entrée(s) perdue(s) faute de "
                                                    "pouvoir écrire")
                                      .toUtf8()))
        << lines[1].constData();
    EXPECT_EQ(lines[2], "apres");
    EXPECT_EQ(lines[3], "");
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.size(), 1);

    // A second interruption is told again.
    ASSERT_TRUE(disque.fill());
    journal.Add(QString(5000, 'c'));
    journal.Close();
    EXPECT_TRUE(waitUntil([&] { return stopped.size() == 2; }));
}

} // namespace
