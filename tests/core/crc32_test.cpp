/*
 * Checks CRC32Chaine against known CRC-32 check values and shows that it changes with each byte,
 * its case and its order. Also checks that CRC32Hexa prints a value as eight upper-case
 * hexadecimal digits.
 */
#include "core/crc32.h"

#include <gtest/gtest.h>

TEST(CRC32, MatchesTheStandardCheckValues) {
    struct Row {
        QByteArray text;
        quint32 crc;
    };
    const Row rows[] = {
        {"123456789", 0xCBF43926u}, // the check value of CRC-32/ISO-HDLC
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {QByteArray(1, '\0'), 0xD202EF8Du},
        {QByteArray("\xFF\xFF\xFF\xFF", 4), 0xFFFFFFFFu},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CRC32Chaine(r.text), r.crc) << r.text.constData();
}

TEST(CRC32, DependsOnEveryByteAndItsCase) {
    // Installation codes are taken from the upper-cased folder: case must change the code.
    EXPECT_NE(CRC32Chaine("/OPT/ONDALINE"), CRC32Chaine("/opt/ondaline"));
    // Not only ASCII letters count: a single accented byte and its upper-case byte must give
    // different codes too.
    EXPECT_NE(CRC32Chaine("/opt/\xE9"), CRC32Chaine("/opt/\xC9"));
    EXPECT_NE(CRC32Chaine("ab"), CRC32Chaine("ba"));
}

TEST(CRC32Hexa, WritesEightUpperCaseDigitsMostSignificantFirst) {
    struct Row {
        quint32 value;
        QByteArray text;
    };
    const Row rows[] = {{0xCBF43926u, "CBF43926"}, {0u, "00000000"},          {0xFu, "0000000F"},
                        {0xFFFFFFFFu, "FFFFFFFF"}, {0x0A0B0C0Du, "0A0B0C0D"}, {0x80000000u, "80000000"}};
    // Zero padding keeps every result at eight characters, as 0 and 0xF show.
    for (const Row& r : rows)
        EXPECT_EQ(CRC32Hexa(r.value), r.text);
}
