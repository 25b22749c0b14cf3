// The title file reader on real files: which bytes make the first line, and that nothing a title file can be
// turned into (folder, FIFO, unreadable, huge, binary) blocks or fails.

#include "titling/title_file.h"

#include "support/files.h"
#include "support/table.h"
#include "support/utf16.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::operator<<;
using testsupport::utf16;

struct LineRow {
    std::string name;
    QByteArray contents;
    QByteArray firstLine;
};

class FirstLineTest : public ::testing::TestWithParam<LineRow> {};

TEST_P(FirstLineTest, ReadsTheFirstLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + "/Ondaline.txt";
    ASSERT_TRUE(testsupport::writeBytes(path, GetParam().contents));
    const TitleReading reading = ReadTitle(path);
    EXPECT_TRUE(reading.exists);
    EXPECT_EQ(reading.title, GetParam().firstLine);
}

// Long enough to cross the reader's chunks, with the line end just after a chunk boundary.
QByteArray longLine(qsizetype size) {
    return QByteArray(size, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    TitleFile, FirstLineTest,
    ::testing::Values(
        LineRow{"CrLf", "No\xEBl \xE0 Paris\r\nSecond\r\n", "No\xEBl \xE0 Paris"},
        LineRow{"Lf", "No\xEBl \xE0 Paris\nSecond\n", "No\xEBl \xE0 Paris"},
        LineRow{"NoLineEnd", "No\xEBl \xE0 Paris", "No\xEBl \xE0 Paris"},
        LineRow{"LoneCrDropped", "Rock\rRoll\nSecond", "RockRoll"}, LineRow{"CrCrLf", "Title\r\r\nSecond", "Title"},
        LineRow{"EndOfFileMark",
                "Title\x1A"
                "After\r\n",
                "Title"},
        LineRow{"EndOfFileMarkFirst", "\x1ATitle\r\n", ""}, LineRow{"Empty", "", ""},
        LineRow{"EmptyFirstLine", "\r\nSecond\r\n", ""}, LineRow{"NotTrimmed", "  Title \t\r\n", "  Title \t"},
        LineRow{"BinaryBytes", QByteArray("A\0B\x01\xFF\x7F\x80", 7) + "\nZ", QByteArray("A\0B\x01\xFF\x7F\x80", 7)},
        LineRow{"LongerThanAChunk", longLine(10000) + "\r\nSecond", longLine(10000)},
        LineRow{"LineEndOnAChunkBoundary", longLine(4096) + "\nSecond", longLine(4096)},
        LineRow{"CrLfAcrossAChunkBoundary", longLine(4095) + "\r\nSecond", longLine(4095)},
        // Other encodings give the same Windows-1252 line.
        LineRow{"Utf8", "No\xC3\xABl \xC3\xA0 Paris\r\nSecond \xC3\xA9\r\n", "No\xEBl \xE0 Paris"},
        LineRow{"Utf8WithMark", "\xEF\xBB\xBFNoel\r\nSecond", "Noel"}, LineRow{"Utf8MarkAlone", "\xEF\xBB\xBF", ""},
        LineRow{"Windows1252WithUtf8OnTheNextLine", "No\xEBl\r\n\xC3\xA9", "No\xEBl"},
        LineRow{"Utf16LittleEndianCrLf", utf16(u"No\u00EBl\r\nSecond"), "No\xEBl"},
        LineRow{"Utf16BigEndianLf", utf16(u"No\u00EBl \u20AC\nSecond", true), "No\xEBl \x80"},
        LineRow{"Utf16LoneCrDroppedAndEndOfFileMark", utf16(u"Rock\rRoll\u001AAfter"), "RockRoll"},
        // Units whose bytes look like line ends in a byte-wise reading: U+0A0D, U+010A, U+1A00.
        LineRow{"Utf16UnitsHoldingLineEndBytes", utf16(u"A\u0A0DB\u010AC\u1A00D\nSecond"), "A_BCC_D"},
        LineRow{"Utf16MarkAlone", "\xFF\xFE", ""},
        LineRow{"Utf16OddByteCountWithoutLineEnd", utf16(u"AB") + "C", "AB_"}, LineRow{"OneByteLineEnd", "\n", ""},
        LineRow{"OneByteEndOfFileMark", "\x1A", ""},
        LineRow{"Utf16LineEndOnAChunkBoundary", utf16(std::u16string(2047, u'x') + u"\nSecond"), longLine(2047)},
        LineRow{"Utf16LongerThanAChunk", utf16(std::u16string(5000, u'x') + u"\r\nSecond"), longLine(5000)}),
    testsupport::rowName<LineRow>);

// However the file's bytes arrive, one by one or all at once, the line is the same: a byte-order mark or a
// UTF-16 unit cut between two chunks changes nothing.
TEST_P(FirstLineTest, ChunkSizeChangesNothing) {
    FirstLine byteByByte;
    const QByteArray& contents = GetParam().contents;
    for (qsizetype i = 0; i < contents.size() && byteByByte.Add(QByteArrayView(contents).sliced(i, 1)); ++i) {
    }
    EXPECT_EQ(byteByByte.Line(), GetParam().firstLine);
}

class TitleSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = QFile::encodeName(dir_.path());
    }
    QTemporaryDir dir_;
    QByteArray folder_;
};

TEST_F(TitleSourceTest, ALineLongerThanTheLimitIsCutThereInEachEncoding) {
    constexpr qsizetype kLimit = FirstLine::MaxBytes;
    const auto repeated = [](const char* bytes, qsizetype size, qsizetype times) {
        return QByteArray(bytes, size).repeated(times);
    };
    struct Row {
        const char* name;
        QByteArray contents;
        QByteArray title;
    };
    const Row rows[] = {
        {"Windows-1252, ten mebibytes without line end", repeated("\xE9", 1, 10 * 1024 * 1024),
         repeated("\xE9", 1, kLimit)},
        {"exactly the limit, then a line end", repeated("a", 1, kLimit) + "\r\nSecond", repeated("a", 1, kLimit)},
        {"one byte over the limit", repeated("a", 1, kLimit + 1) + "\nSecond", repeated("a", 1, kLimit)},
        // 21,845 characters of three bytes fill 65,535 bytes: the limit cuts the next one after its first byte.
        {"UTF-8 cut inside a sequence", repeated("\xE2\x82\xAC", 3, kLimit / 3 + 1) + "\nSecond",
         repeated("\x80", 1, kLimit / 3)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + repeated("\xC3\xA9", 2, kLimit), repeated("\xE9", 1, kLimit / 2 - 2)},
        {"UTF-16 little-endian", "\xFF\xFE" + repeated("\xE9\0", 2, kLimit), repeated("\xE9", 1, kLimit / 2 - 1)},
        {"UTF-16 big-endian", "\xFE\xFF" + repeated("\0\xE9", 2, kLimit), repeated("\xE9", 1, kLimit / 2 - 1)},
    };
    for (const Row& row : rows) {
        const QByteArray path = folder_ + "/big.txt";
        ASSERT_TRUE(testsupport::writeBytes(path, row.contents)) << row.name;
        const TitleReading reading = ReadTitle(path);
        EXPECT_TRUE(reading.exists) << row.name;
        // Compared whole, reported by size: a failure must not print 64 KiB.
        EXPECT_TRUE(reading.title == row.title) << row.name << ": " << reading.title.size();
    }
}

// A gibibyte of holes without a line end: read whole, it would take a gibibyte of memory and seconds.
TEST_F(TitleSourceTest, AGibibyteSparseFileGivesItsFirstSixtyFourKibibytes) {
    const QByteArray path = folder_ + "/sparse.txt";
    ASSERT_TRUE(testsupport::writeBytes(path, "Sparse title "));
    ASSERT_EQ(::truncate(path.constData(), off_t(1) << 30), 0);
    const TitleReading reading = ReadTitle(path);
    EXPECT_TRUE(reading.exists);
    ASSERT_EQ(reading.title.size(), FirstLine::MaxBytes);
    EXPECT_TRUE(reading.title.startsWith("Sparse title "));
}

TEST_F(TitleSourceTest, SourcesThatAreNotReadableFilesGiveAnEmptyTitleWithoutBlocking) {
    struct Row {
        const char* name;
        QByteArray path;
        bool exists;
    };
    const QByteArray fifo = folder_ + "/fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    const QByteArray folder = folder_ + "/Ondaline.txt";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray dangling = folder_ + "/dangling.txt";
    ASSERT_EQ(::symlink("nowhere.txt", dangling.constData()), 0);
    const QByteArray loop = folder_ + "/loop.txt";
    ASSERT_EQ(::symlink("loop.txt", loop.constData()), 0);
    const Row rows[] = {
        {"missing", folder_ + "/missing.txt", false},
        {"empty path", "", false},
        {"folder", folder, false},
        {"dangling link", dangling, false},
        {"symbolic link loop", loop, false},
        {"FIFO without writer", fifo, true},
        {"character device", "/dev/zero", true},
    };
    for (const Row& row : rows) {
        const TitleReading reading = ReadTitle(row.path);
        EXPECT_EQ(reading.exists, row.exists) << row.name;
        EXPECT_TRUE(reading.title.isEmpty()) << row.name;
    }
}

TEST_F(TitleSourceTest, AnUnreadableFileExistsAndGivesAnEmptyTitleWithoutRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
    const QByteArray path = folder_ + "/locked.txt";
    ASSERT_TRUE(testsupport::writeBytes(path, "Secret\r\n"));
    ASSERT_EQ(::chmod(path.constData(), 0), 0);
    const TitleReading reading = ReadTitle(path);
    EXPECT_TRUE(reading.exists);
    EXPECT_TRUE(reading.title.isEmpty());
}

TEST_F(TitleSourceTest, PathsWithSpacesQuotesAndNonAsciiBytesAreReadAsTheyStand) {
    const QByteArray path = folder_ + "/Mes titres \"\xE9t\xE9\" 'live' \xFF.txt";
    ASSERT_TRUE(testsupport::writeBytes(path, "Title\r\n"));
    EXPECT_EQ(ReadTitle(path).title, "Title");
}

} // namespace
