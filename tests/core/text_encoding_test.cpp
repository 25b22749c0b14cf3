// Title and announcement texts in the encodings other programs write, turned into Windows-1252 bytes: which
// encoding a text is taken to be, what each character becomes, and the traps where a wrong guess would turn
// a good title into garbage.

#include "core/cp1252.h"
#include "core/text_encoding.h"

#include "support/table.h"
#include "support/utf16.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using testsupport::operator<<;
using testsupport::utf16;
using textrules::Encoding;

QByteArray bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

struct DecodeRow {
    std::string name;
    QByteArray input;
    Encoding encoding;
    QByteArray windows1252;
};

class TextEncodingTest : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(TextEncodingTest, DecodesToWindows1252) {
    EXPECT_EQ(textrules::detectEncoding(GetParam().input), GetParam().encoding);
    EXPECT_EQ(textrules::decodeToWindows1252(GetParam().input), GetParam().windows1252);
}

INSTANTIATE_TEST_SUITE_P(
    Title, TextEncodingTest,
    ::testing::Values(
        // What the host writes stays byte for byte.
        DecodeRow{"Windows1252Accents", "No\xEBl \xE0 Paris \x80 \x92", Encoding::Windows1252,
                  "No\xEBl \xE0 Paris \x80 \x92"},
        DecodeRow{"PlainAsciiIsWindows1252", "Noel a Paris", Encoding::Windows1252, "Noel a Paris"},
        DecodeRow{"Empty", "", Encoding::Windows1252, ""},
        DecodeRow{"Windows1252NulBytesKept", bytes("A\0\xE9", 3), Encoding::Windows1252, bytes("A\0\xE9", 3)},
        // UTF-8, with and without its mark.
        DecodeRow{"Utf8", "No\xC3\xABl \xC3\xA0 Paris \xE2\x82\xAC \xE2\x80\x99", Encoding::Utf8,
                  "No\xEBl \xE0 Paris \x80 \x92"},
        DecodeRow{"Utf8WithMark", "\xEF\xBB\xBFNo\xC3\xABl", Encoding::Utf8WithMark, "No\xEBl"},
        DecodeRow{"Utf8MarkWithAsciiOnly", "\xEF\xBB\xBFNoel", Encoding::Utf8WithMark, "Noel"},
        DecodeRow{"Utf8MarkAlone", "\xEF\xBB\xBF", Encoding::Utf8WithMark, ""},
        DecodeRow{"Utf8NulBytesKept", bytes("A\0\xC3\xA9", 4), Encoding::Utf8, bytes("A\0\xE9", 3)},
        DecodeRow{"Utf8UndefinedWindows1252BytesRoundTrip", "\xC2\x81\xC2\x9D\xC3\xA9", Encoding::Utf8, "\x81\x9D\xE9"},
        // Text that was already garbled once is decoded once, not until it looks right.
        DecodeRow{"DoubleEncodedStaysGarbled", "\xC3\x83\xC2\xA9", Encoding::Utf8, "\xC3\xA9"},
        // Two Windows-1252 bytes that also form a UTF-8 letter read as that letter: no rule can tell them apart.
        DecodeRow{"Windows1252PairThatIsUtf8ReadsAsUtf8", "\xC3\xA9", Encoding::Utf8, "\xE9"},
        // Anything that is not UTF-8 from end to end is Windows-1252 as a whole, never half-decoded.
        DecodeRow{"TruncatedSequenceAtTheEnd", "No\xC3\xABl \xC3", Encoding::Windows1252, "No\xC3\xABl \xC3"},
        DecodeRow{"InvalidAfterAValidPrefix", "No\xC3\xABl \xE0 Paris", Encoding::Windows1252,
                  "No\xC3\xABl \xE0 Paris"},
        DecodeRow{"OverlongSlash", "A\xC0\xAF\xC3\xA9", Encoding::Windows1252, "A\xC0\xAF\xC3\xA9"},
        DecodeRow{"EncodedSurrogate", "\xED\xA0\x80\xC3\xA9", Encoding::Windows1252, "\xED\xA0\x80\xC3\xA9"},
        DecodeRow{"AboveTheLastCodePoint", "\xF4\x90\x80\x80\xC3\xA9", Encoding::Windows1252,
                  "\xF4\x90\x80\x80\xC3\xA9"},
        DecodeRow{"LoneContinuationByte", "\xA9\xC3\xA9", Encoding::Windows1252, "\xA9\xC3\xA9"},
        // The mark declares UTF-8: what breaks it becomes "_", one per broken sequence.
        DecodeRow{"Utf8MarkThenWindows1252", "\xEF\xBB\xBFNo\xEBl", Encoding::Utf8WithMark, "No_l"},
        DecodeRow{"Utf8MarkThenTruncatedSequence",
                  "\xEF\xBB\xBF"
                  "A\xE2\x82",
                  Encoding::Utf8WithMark, "A_"},
        // UTF-16 in both byte orders.
        DecodeRow{"Utf16LittleEndian", utf16(u"No\u00EBl \u20AC \u2019", false), Encoding::Utf16LittleEndian,
                  "No\xEBl \x80 \x92"},
        DecodeRow{"Utf16BigEndian", utf16(u"No\u00EBl \u20AC \u2019", true), Encoding::Utf16BigEndian,
                  "No\xEBl \x80 \x92"},
        DecodeRow{"Utf16MarkAloneLittleEndian", "\xFF\xFE", Encoding::Utf16LittleEndian, ""},
        DecodeRow{"Utf16MarkAloneBigEndian", "\xFE\xFF", Encoding::Utf16BigEndian, ""},
        DecodeRow{"Utf16OddByteCount", utf16(u"AB", false) + "C", Encoding::Utf16LittleEndian, "AB_"},
        DecodeRow{"Utf16NulKept", utf16(std::u16string(u"A\0B", 3), false), Encoding::Utf16LittleEndian,
                  bytes("A\0B", 3)},
        DecodeRow{"Utf16SurrogatePairWithoutForm", utf16(u"A\U0001F3B5B", true), Encoding::Utf16BigEndian, "A_B"},
        DecodeRow{"Utf16LoneSurrogate", utf16(std::u16string{0xD83C, u'A'}, false), Encoding::Utf16LittleEndian, "_A"},
        // Characters without a Windows-1252 form: the nearest plain form when there obviously is one.
        DecodeRow{"DecomposedAccentJoinsItsLetter", "e\xCC\x81t\xC3\xA9", Encoding::Utf8, "\xE9t\xE9"},
        DecodeRow{"AccentThatCannotJoinIsDropped", "q\xCC\x81", Encoding::Utf8, "q"},
        DecodeRow{"LetterWithAccentOutsideWindows1252", utf16(u"\u0101\u0150\u01D6\u0107", false),
                  Encoding::Utf16LittleEndian,
                  "aO\xFC"
                  "c"},
        DecodeRow{"LettersWithoutDecomposition", utf16(u"\u0142\u0141\u0111\u0131", false), Encoding::Utf16LittleEndian,
                  "lLdi"},
        DecodeRow{"DashesAndMinus", utf16(u"\u2010\u2011\u2212\u2013\u2014", false), Encoding::Utf16LittleEndian,
                  "---\x96\x97"},
        DecodeRow{"CompatibilityForms", utf16(u"\uFB01\uFF21\u202F\u2460", false), Encoding::Utf16LittleEndian,
                  "fiA 1"},
        DecodeRow{"InvisibleFormattingDropped",
                  "A\xE2\x80\x8B"
                  "B\xEF\xBB\xBF"
                  "C",
                  Encoding::Utf8, "ABC"},
        DecodeRow{"NoPlainFormGivesUnderscore", "\xD0\x94 \xE6\x97\xA5 \xF0\x9F\x8E\xB5", Encoding::Utf8, "_ _ _"},
        DecodeRow{"LigaturesOfWindows1252Kept", "\xC5\x93\xC5\x92", Encoding::Utf8, "\x9C\x8C"}),
    testsupport::rowName<DecodeRow>);

// Every character Windows-1252 has, written in UTF-8 and UTF-16, comes back as its own byte.
TEST(TextEncoding, EveryWindows1252CharacterSurvivesUtf8AndUtf16) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cp1252::toUnicode(all);
    EXPECT_EQ(textrules::decodeToWindows1252(text.toUtf8()), all);
    EXPECT_EQ(textrules::decodeToWindows1252("\xEF\xBB\xBF" + text.toUtf8()), all);
    EXPECT_EQ(textrules::decodeToWindows1252(utf16(text.toStdU16String(), false)), all);
    EXPECT_EQ(textrules::decodeToWindows1252(utf16(text.toStdU16String(), true)), all);
}

TEST(Cp1252, ToByteKnowsExactlyTheTableCharacters) {
    EXPECT_EQ(cp1252::toByte(U'\u20AC'), '\x80');
    EXPECT_EQ(cp1252::toByte(U'\u00E9'), '\xE9');
    EXPECT_EQ(cp1252::toByte(U'\u0081'), '\x81');
    EXPECT_EQ(cp1252::toByte(U'\u0080'), std::nullopt); // byte 80 is the euro sign, not U+0080
    EXPECT_EQ(cp1252::toByte(U'\u0101'), std::nullopt);
    EXPECT_EQ(cp1252::toByte(U'\U0001F3B5'), std::nullopt);
    EXPECT_EQ(cp1252::toByte(U'\U000120AC'), std::nullopt); // not the euro sign once cut to 16 bits
}

} // namespace
