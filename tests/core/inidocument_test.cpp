// The in-memory INI text on sample bytes, and a bounded random-input run over its parser and editor.

#include "core/inidocument.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <random>

// Parsing and printing without an edit must change nothing: a lone CR, LF-only endings, a missing
// final break, a NUL inside a value and non-UTF-8 bytes all survive. The last sample passes its
// length, 13, so the NUL is not taken as its end.
TEST(IniDocument, UnchangedTextComesBackByteForByte) {
    const QByteArray samples[] = {
        "", "\r\n\r\n", "[a]\rk=v\nx\r\n\n\r", "no section=1\r\n[s]\r\nk=v", QByteArray("[s]\r\nk=\0v\r\n\xFF\xFE", 13),
    };
    for (const QByteArray& s : samples)
        EXPECT_EQ(IniDocument(s).toBytes(), s) << s.toHex().constData();
}

TEST(IniDocument, KeysBeforeAnySectionBelongToNone) {
    IniDocument d("k=avant\r\n[s]\r\nautre=1\r\n");
    EXPECT_FALSE(d.value("", "k").has_value());
    EXPECT_FALSE(d.value("s", "k").has_value());
    // The key above [s] is not the s key, so this appends a new line after autre=1 instead of
    // editing the first line.
    d.setValue("s", "k", "apres");
    EXPECT_EQ(d.toBytes(), QByteArray("k=avant\r\n[s]\r\nautre=1\r\nk=apres\r\n"));
}

TEST(IniDocument, ValueDecoding) {
    struct Row {
        QByteArray raw, decoded;
    };
    // Blanks and tabs go first, then one pair of matching quotes: "'a'b'" loses its outer single
    // quotes to give a'b, while a lone or unmatched quote stays.
    const Row rows[] = {{"  a b  ", "a b"},   {"\"\"", ""},       {"\"", "\""},    {"'x\"", "'x\""}, {"' '", " "},
                        {"\"\"\"\"", "\"\""}, {"\t\"a\"\t", "a"}, {"\"a\" ", "a"}, {"'a'b'", "a'b"}, {"", ""}};
    for (const Row& r : rows)
        EXPECT_EQ(IniDocument::readBackValue(r.raw), r.decoded) << r.raw.constData();
}

TEST(IniDocument, SettingTheSameKeyTwiceInOneCallKeepsOneLine) {
    IniDocument d;
    // Keys compare without regard to case, so the second pair overwrites the first and the first
    // spelling, Ligne 1, is kept.
    d.setValues("s", {{"Ligne 1", "a"}, {"LIGNE 1", "b"}, {"Ligne 2", "c"}});
    EXPECT_EQ(d.toBytes(), QByteArray("[s]\r\nLigne 1=b\r\nLigne 2=c\r\n"));
}

TEST(IniDocument, PrefixDeletionComparesExactly) {
    // Keys are matched without regard to case everywhere else; the list save deletes by exact prefix.
    IniDocument d("[s]\r\nLigne 1=a\r\nLIGNE 2=b\r\nLignes=c\r\nAutre=d\r\n");
    // The section name S still finds s, and Lignes goes too, since the prefix needs no separator
    // after it.
    d.removeKeysStartingWith("S", "Ligne");
    EXPECT_EQ(d.keys("s"), (QList<QByteArray>{"LIGNE 2", "Autre"}));
}

namespace {

// Random INI-ish bytes: mostly the characters that matter to the parser, sometimes any byte.
QByteArray randomIni(std::mt19937& rng) {
    static const char kAlphabet[] = "[]=;\"' \t\r\nabAB12\xE9\xC9\xFE";
    // pick stops at sizeof minus 2 so the closing NUL of kAlphabet is never picked; mode gives one
    // chance in ten of an arbitrary byte.
    std::uniform_int_distribution<int> length(0, 200), pick(0, sizeof(kAlphabet) - 2), anyByte(0, 255), mode(0, 9);
    QByteArray s;
    for (int i = length(rng); i > 0; --i)
        s.append(mode(rng) == 0 ? char(anyByte(rng)) : kAlphabet[pick(rng)]);
    return s;
}

QByteArray randomName(std::mt19937& rng) {
    static const char* const kNames[] = {"a", "A", "b", "ab", "\xE9", "\xC9", "a b", "1"};
    return kNames[std::uniform_int_distribution<int>(0, 7)(rng)];
}

} // namespace

TEST(IniDocument, RandomTextsParseEditAndReparseConsistently) {
    std::mt19937 rng(1871);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray input = randomIni(rng);
        IniDocument d(input);
        ASSERT_EQ(d.toBytes(), input);

        const QByteArray section = randomName(rng), key = randomName(rng), other = randomName(rng);
        // Wrapping in v keeps the decoding rule from trimming blanks or quotes off the value's
        // ends.
        const QByteArray value = "v" + randomIni(rng) + "v"; // no blanks or quotes at the ends
        const bool sameSection = textrules::equalNoCase(section, other);
        const auto otherBefore = d.values(other);

        d.setValue(section, key, value);
        QByteArray expected = value;
        // Each CR and each LF is stored as one space, so the expected read-back makes the same
        // change.
        expected.replace('\r', ' ').replace('\n', ' ');
        ASSERT_EQ(d.value(section, key), std::optional<QByteArray>(expected)) << input.toHex().constData();
        const IniDocument reparsed(d.toBytes());
        ASSERT_EQ(reparsed.value(section, key), std::optional<QByteArray>(expected)) << input.toHex().constData();
        if (!sameSection) {
            ASSERT_EQ(reparsed.values(other), otherBefore) << input.toHex().constData();
        }

        d.removeKey(section, key);
        ASSERT_FALSE(IniDocument(d.toBytes()).value(section, key).has_value()) << input.toHex().constData();
        if (!sameSection) {
            ASSERT_EQ(IniDocument(d.toBytes()).values(other), otherBefore) << input.toHex().constData();
        }
    }
}
