/*
 * Tests the netrc handling of the credential store: text from netrcText parses back to the same
 * map keyed by host and login, a hand-written file yields only its complete machine entries, and
 * SourceCredentials keeps passwords in an owner-only file where a new password replaces the old
 * one for the same host and login. When the file cannot be written, the password still holds in
 * memory.
 */
#include "titling/sourcecredentials.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Entries = QMap<QPair<QByteArray, QByteArray>, QByteArray>;

TEST(SourceCredentialsTest, NetrcTextReadsBackWhateverThePasswordHolds) {
    // Each password or login holds something a naive writer would break: blanks, a tab, a quote, a
    // backslash, CR LF, or the keyword "machine".
    const Entries entries{
        {{"radio.example", "radio"}, "s3cret"},
        {{"radio.example", "other"}, "with blanks\tand tab"},
        {{"127.0.0.1", "a b"}, R"(quote " and back\slash)"},
        {{"h", "u"}, "line\r\nend"},
        {{"h", "password"}, "machine"},
    };
    EXPECT_EQ(parseNetrc(netrcText(entries)), entries);
}

// A file written by hand, as curl reads it.
TEST(SourceCredentialsTest, ReadsAHandWrittenFile) {
    // The expected map has no default entry and no c.example, which has no password; the quoted
    // password keeps its blank.
    const Entries read = parseNetrc("# comment-free netrc\n"
                                    "machine a.example\n  login radio\n  password one\n"
                                    "default login anon password guest\n"
                                    "machine b.example login radio password \"two words\"\n"
                                    "machine c.example login radio\n");
    const Entries expected{{{"a.example", "radio"}, "one"}, {{"b.example", "radio"}, "two words"}};
    EXPECT_EQ(read, expected);
}

TEST(SourceCredentialsTest, KeepsPasswordsInAFileOnlyTheUserMayRead) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("identifiants.netrc"));
    {
        SourceCredentials credentials(path);
        ASSERT_TRUE(credentials.store("a.example", "radio", "one"));
        ASSERT_TRUE(credentials.store("b.example", "radio", "two"));
        ASSERT_TRUE(credentials.store("a.example", "radio", "changed"));
    }
    const QFileInfo info(QFile::decodeName(path));
    // Any permission bit beyond owner read and write fails this check.
    EXPECT_EQ(info.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    // Another run reads them back; the replaced password is gone from the file.
    const SourceCredentials later(path);
    EXPECT_EQ(later.password("a.example", "radio"), "changed");
    EXPECT_EQ(later.password("b.example", "radio"), "two");
    EXPECT_EQ(later.password("a.example", "other"), "");
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "password one" would stay only if the first a.example entry were still in the file.
    EXPECT_FALSE(file.readAll().contains("password one"));
}

TEST(SourceCredentialsTest, AFileThatCannotBeWrittenKeepsThePasswordForThisRun) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the write fails.
    SourceCredentials credentials(QFile::encodeName(dir.filePath("missing-folder/identifiants.netrc")));
    EXPECT_FALSE(credentials.store("a.example", "radio", "one"));
    EXPECT_EQ(credentials.password("a.example", "radio"), "one");
}

} // namespace
