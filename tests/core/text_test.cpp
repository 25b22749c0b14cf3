/*
 * Checks the byte-level text rules: trimming of control codes, ASCII-only case folding and
 * comparison, ampersand doubling, and the Windows-1252 table, both as a round trip of all 256
 * bytes and at chosen code points.
 */
#include "core/cp1252.h"
#include "core/text.h"

#include <gtest/gtest.h>

TEST(TextTest, TrimRemovesCodesZeroToThirtyTwoAtBothEnds) {
    // The length of 15 is given because the text begins and ends with NUL. Codes 0 to 32 go only
    // at the ends, so the inner space and 0x7F (127) stay.
    const QByteArray raw("\x00\x01\t \x1f"
                         "A b\x20\x7f"
                         "c \r\n\x00",
                         15);
    EXPECT_EQ(textrules::trimmed(raw), QByteArray("A b \x7f"
                                                  "c"));
    EXPECT_EQ(textrules::trimmed(QByteArray(" \t\r\n")), QByteArray());
    EXPECT_EQ(textrules::trimmed(QByteArray("\xA0x\xA0")), QByteArray("\xA0x\xA0")); // non-breaking space is kept
}

TEST(TextTest, CaseFoldingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(textrules::toUpperAscii("azAZ09\xE9\xE0{}"), QByteArray("AZAZ09\xE9\xE0{}"));
    EXPECT_TRUE(textrules::equalNoCase("Ligne 1", "LIGNE 1"));
    EXPECT_FALSE(textrules::equalNoCase("G\xE9n\xE9ral", "G\xC9N\xC9RAL")); // accented letters differ
    EXPECT_TRUE(textrules::equalNoCase("G\xE9n\xE9ral", "G\xE9N\xE9RAL"));
    // After folding, the comparison is by byte, so "COM10" sorts before "COM2" ('1' < '2'), and
    // "ABC" sorts after its prefix "AB".
    EXPECT_LT(textrules::compareNoCase("COM10", "com2"), 0);
    EXPECT_GT(textrules::compareNoCase("abc", "AB"), 0);
}

TEST(TextTest, AmpersandsAreDoubledOnce) {
    // Every "&" is doubled without pairing, so an existing "&&" becomes four.
    EXPECT_EQ(textrules::doubleAmpersands("A&B&&C"), QByteArray("A&&B&&&&C"));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString u = cp1252::toUnicode(all);
    // Each byte gives one UTF-16 unit, including 81, 8D, 8F, 90 and 9D, which map to the control
    // codes of the same number.
    ASSERT_EQ(u.size(), 256);
    EXPECT_EQ(cp1252::fromUnicode(u), all);
}

TEST(Cp1252, KnownCodePoints) {
    struct Row {
        unsigned char byte;
        char16_t unicode;
    };
    const Row rows[] = {{0x80, 0x20AC}, {0x9C, 0x0153}, {0x8C, 0x0152}, {0x97, 0x2014}, {0xE9, 0x00E9}, {0xFE, 0x00FE},
                        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x41, 0x0041}};
    for (const Row& r : rows) {
        const QString u = cp1252::toUnicode(QByteArray(1, static_cast<char>(r.byte)));
        EXPECT_EQ(u.at(0).unicode(), r.unicode) << int(r.byte);
    }
    // The euro sign becomes 0x80, and a character outside the table becomes "?".
    EXPECT_EQ(cp1252::fromUnicode(QString::fromUtf8("\xE2\x82\xAC \xD0\x96")), QByteArray("\x80 ?"));
}
