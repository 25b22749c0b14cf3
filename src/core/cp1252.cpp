/*
 * Converts between Windows-1252 and Unicode one unit at a time. A 32-entry table covers bytes
 * 80-9F, and every other byte is its own code point. Decoding is one lookup per byte. Encoding is
 * a range test followed, for other characters, by a linear search of the table.
 */
#include "core/cp1252.h"

#include <array>

namespace cp1252 {

namespace {

// Code points of bytes 80-9F; every other byte maps to the code point of the same value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t codePoint(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
}

int byteOf(char16_t u) {
    // Code points 80-9F are not taken by value here; they reach a byte only if the table holds
    // them.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[static_cast<size_t>(i)] == u) return 0x80 + i;
    return -1;
}

} // namespace

std::optional<char> toByte(char32_t codePoint) {
    // Larger values would be truncated by the char16_t cast: char16_t(0x10041) is 0x41, which
    // would wrongly give 'A'.
    if (codePoint > 0xFFFF) return std::nullopt;
    const int b = byteOf(char16_t(codePoint));
    return b < 0 ? std::nullopt : std::optional<char>(static_cast<char>(b));
}

QString toUnicode(const QByteArray& bytes) {
    QString r;
    r.reserve(bytes.size());
    for (char c : bytes)
        r.append(QChar(codePoint(static_cast<unsigned char>(c))));
    return r;
}

QByteArray fromUnicode(const QString& text) {
    QByteArray r;
    r.reserve(text.size());
    for (QChar c : text) {
        const int b = byteOf(c.unicode());
        r.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return r;
}

} // namespace cp1252
