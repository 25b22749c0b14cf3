// Reading and creating the announcement file: the record each kind of file gives, bad files counting as no
// announcement without ever blocking, and the three-line file the program creates.

#include "core/apperror.h"
#include "support/files.h"
#include "support/table.h"
#include "support/utf16.h"
#include "titling/announcement_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::operator<<;
using testsupport::utf16;

struct Row {
    const char* name;
    QByteArray bytes;
    QByteArray information;
    qint32 prioritaire;
};

class ParseAnnouncementTest : public ::testing::TestWithParam<Row> {};

TEST_P(ParseAnnouncementTest, GivesTheRecord) {
    const Row& row = GetParam();
    // ParseAnnouncement takes the file's bytes directly, so these cases need no file on disk;
    // every row also expects the ouverture and fermeture fields left empty.
    const TAnnoncePrioritaire announcement = ParseAnnouncement(row.bytes);
    EXPECT_EQ(announcement.information, row.information);
    EXPECT_EQ(announcement.prioritaire, row.prioritaire);
    EXPECT_TRUE(announcement.ouverture.isEmpty());
    EXPECT_TRUE(announcement.fermeture.isEmpty());
}

// kLong holds 3000 bytes, more than the 2047 that CappedLikeSettings expects back, so that row
// checks the cap by losing the last 953 bytes.
const QByteArray kLong(3000, 'A');

// In Utf16BigEndian, the letters with no Windows-1252 form come out as plain L and z, while ó
// keeps its byte 0xF3. In InvalidUtf8StaysWindows1252, the lone 0xE8 is not valid UTF-8, so every
// byte is kept as it stands, the pair C3 A9 included.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseAnnouncementTest,
    ::testing::Values(
        Row{"Priority", "[diffusion]\r\ninformation=Alerte m\xE9t\xE9o\r\nprioritaire=1\r\n", "Alerte m\xE9t\xE9o", 1},
        Row{"Trimmed", "[diffusion]\ninformation= \t Flash \t \nprioritaire=0\n", "Flash", 0},
        Row{"QuotesRemoved", "[diffusion]\ninformation=\"  Flash  \"\n", "Flash", 0},
        Row{"NamesIgnoreCase", "[DIFFUSION]\r\nINFORMATION=Flash\r\nPrioritaire=7\r\n", "Flash", 7},
        Row{"HexPriority", "[diffusion]\ninformation=x\nprioritaire=0x10\n", "x", 16},
        Row{"WordPriority", "[diffusion]\ninformation=x\nprioritaire=oui\n", "x", 0},
        Row{"NoPriority", "[diffusion]\ninformation=x\n", "x", 0},
        Row{"OtherSection", "[autre]\ninformation=x\nprioritaire=1\n", "", 0}, Row{"Empty", "", "", 0},
        Row{"NotIni", "\x01\xFF garbage\n=\n[\ninformation=x\n", "", 0},
        Row{"CappedLikeSettings", "[diffusion]\ninformation=" + kLong + "\n", QByteArray(2047, 'A'), 0},
        // Files written by tools that speak UTF-8 or UTF-16 give the same Windows-1252 text.
        Row{"Utf8", "[diffusion]\r\ninformation=Alerte m\xC3\xA9t\xC3\xA9o \xE2\x82\xAC\r\nprioritaire=1\r\n",
            "Alerte m\xE9t\xE9o \x80", 1},
        Row{"Utf8WithMark", "\xEF\xBB\xBF[diffusion]\ninformation=Flash\nprioritaire=1\n", "Flash", 1},
        Row{"Utf16", utf16(u"[diffusion]\r\ninformation=Alerte m\u00E9t\u00E9o\r\nprioritaire=1\r\n"),
            "Alerte m\xE9t\xE9o", 1},
        Row{"Utf16BigEndian", utf16(u"[diffusion]\ninformation=\u0141\u00F3d\u017A\n", true),
            "L\xF3"
            "dz",
            0},
        Row{"InvalidUtf8StaysWindows1252", "[diffusion]\ninformation=Caf\xC3\xA9 & cr\xE8me\n",
            "Caf\xC3\xA9 & cr\xE8me", 0}),
    testsupport::rowName<Row>);

class FichierAnnonceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Paths are built as 8-bit bytes through QFile::encodeName because the announcement functions
    // take QByteArray paths and mkfifo, truncate and chmod need C strings.
    QByteArray path(const QByteArray& name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    QTemporaryDir dir;
};

TEST_F(FichierAnnonceTest, BadFilesHoldNoAnnouncementAndNeverBlock) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // No process ever opens this FIFO for writing, so a reader that waited on it would hang; the
    // test finishing proves ReadAnnouncementFile returns at once.
    ASSERT_EQ(mkfifo(path("fifo.ini").constData(), 0644), 0);
    ASSERT_TRUE(testsupport::writeBytes(path("empty.ini"), ""));
    for (const char* name : {"missing.ini", "folder.ini", "fifo.ini", "empty.ini"})
        EXPECT_EQ(ReadAnnouncementFile(path(name)), TAnnoncePrioritaire{}) << name;
    // An empty path gives the same default record as a missing or empty file.
    EXPECT_EQ(ReadAnnouncementFile(QByteArray()), TAnnoncePrioritaire{});
}

// A file of the given size holding an announcement at its start, padded with a comment line.
QByteArray announcementOfSize(qsizetype size) {
    // The header with the leading ';' is 49 bytes, so size must be at least 49. The ';' makes the
    // padding a comment line: only the size changes, never the record read.
    QByteArray bytes = "[diffusion]\r\ninformation=Alerte\r\nprioritaire=1\r\n;";
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

TEST_F(FichierAnnonceTest, AFileOverOneMebibyteIsRefusedAndOneAtTheLimitIsRead) {
    // readAnnouncementFile, unlike ReadAnnouncementFile, returns the record together with a
    // tooLarge flag.
    constexpr qsizetype kLimit = AnnouncementFileRead::MaxBytes;
    struct SizeRow {
        const char* name;
        qsizetype size;
        bool tooLarge;
    };
    const SizeRow rows[] = {
        {"at the limit", kLimit, false}, {"one byte over", kLimit + 1, true}, {"ten mebibytes", 10 * kLimit, true}};
    for (const SizeRow& row : rows) {
        ASSERT_TRUE(testsupport::writeBytes(path("big.ini"), announcementOfSize(row.size))) << row.name;
        const AnnouncementFileRead loaded = readAnnouncementFile(path("big.ini"));
        EXPECT_EQ(loaded.tooLarge, row.tooLarge) << row.name;
        EXPECT_EQ(loaded.announcement.information, row.tooLarge ? "" : "Alerte") << row.name;
        EXPECT_EQ(loaded.announcement.prioritaire, row.tooLarge ? 0 : 1) << row.name;
    }
}

TEST_F(FichierAnnonceTest, AGibibyteSparseFileIsRefusedWithoutBeingReadWhole) {
    ASSERT_TRUE(testsupport::writeBytes(path("sparse.ini"), "[diffusion]\r\ninformation=Alerte\r\n"));
    // truncate extends the file to 1 << 30 = 1073741824 bytes without writing them, so the file is
    // quick to make, but a reader that loaded it whole would need a gibibyte.
    ASSERT_EQ(::truncate(path("sparse.ini").constData(), off_t(1) << 30), 0);
    EXPECT_TRUE(readAnnouncementFile(path("sparse.ini")).tooLarge);
}

TEST_F(FichierAnnonceTest, CreationWritesTheThreeLinesAndReadsAsNoAnnouncement) {
    CreateAnnouncementFile(path("annonce.ini"));
    QFile f(dir.filePath("annonce.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The created file uses CRLF line ends and an empty information, which is why it reads back as
    // the default record.
    EXPECT_EQ(f.readAll(), "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n");
    EXPECT_EQ(ReadAnnouncementFile(path("annonce.ini")), TAnnoncePrioritaire{});
}

TEST_F(FichierAnnonceTest, CreationInAFolderThatCannotBeWrittenRaises) {
    ASSERT_TRUE(testsupport::writeBytes(path("plain"), "x"));
    // A plain file as the folder fails for every user, root included.
    for (const QByteArray& target : {path("plain/annonce.ini"), path("missing/annonce.ini")}) {
        EXPECT_THROW(CreateAnnouncementFile(target), EIniWrite) << target.constData();
        // After the throw, no file may be left at the target path.
        EXPECT_FALSE(QFile::exists(QFile::decodeName(target)));
    }
}

TEST_F(FichierAnnonceTest, CreationInAReadOnlyFolderRaisesWithoutRoot) {
    // Root ignores the folder's mode bits, so the write would succeed and the test would fail.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(QDir(dir.path()).mkdir("lecture"));
    ASSERT_EQ(chmod(path("lecture").constData(), 0555), 0);
    EXPECT_THROW(CreateAnnouncementFile(path("lecture/annonce.ini")), EIniWrite);
    EXPECT_FALSE(QFile::exists(dir.filePath("lecture/annonce.ini")));
    // Write permission is given back so that QTemporaryDir can delete the folder when the fixture
    // goes.
    chmod(path("lecture").constData(), 0755);
}

} // namespace
