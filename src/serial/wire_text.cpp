/*
 * Turns program text, held as Windows-1252, into the bytes of one command line, and reads answers
 * back. Folding drops control bytes and, for RDS, replaces characters the table lacks. encodeLine
 * then maps each byte through the table or re-encodes it as UTF-8, and appends the line end.
 */
#include "serial/wire_text.h"

#include "core/cp1252.h"
#include "core/rds_charset.h"
#include "core/text_encoding.h"

#include <QList>
#include <QStringDecoder>

#include <array>

namespace {

struct Fallback {
    char32_t c;
    const char* text;
};

// Windows-1252 characters missing from the RDS table and their plainest form in it.
constexpr std::array kRdsFallbacks = {
    Fallback{U'^', "'"},   Fallback{U'`', "'"},     Fallback{U'~', "-"},     Fallback{0x201A, ","},
    Fallback{0x0192, "f"}, Fallback{0x201E, "\""},  Fallback{0x2026, "..."}, Fallback{0x2020, "+"},
    Fallback{0x2021, "+"}, Fallback{0x02C6, "'"},   Fallback{0x2039, "<"},   Fallback{0x2018, "'"},
    Fallback{0x2019, "'"}, Fallback{0x201C, "\""},  Fallback{0x201D, "\""},  Fallback{0x2022, "-"},
    Fallback{0x2013, "-"}, Fallback{0x2014, "-"},   Fallback{0x02DC, "-"},   Fallback{0x2122, "TM"},
    Fallback{0x203A, ">"}, Fallback{0x00A0, " "},   Fallback{0x00A2, "c"},   Fallback{0x00A5, "Y"},
    Fallback{0x00A6, "|"}, Fallback{0x00A8, "\""},  Fallback{0x00AB, "\""},  Fallback{0x00AC, "-"},
    Fallback{0x00AD, "-"}, Fallback{0x00AE, "(R)"}, Fallback{0x00B4, "'"},   Fallback{0x00B6, "_"},
    Fallback{0x00B7, "."}, Fallback{0x00B8, ","},   Fallback{0x00BB, "\""},  Fallback{0x00D0, "D"},
    Fallback{0x00D7, "x"}, Fallback{0x00DF, "ss"},
};

// Bytes below 0x20, DEL and five further byte values count as controls. Folding drops them for RDS
// and UTF-8.
bool isControl(unsigned char b) {
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

char32_t codePointOf(char c) {
    return cp1252::toUnicode(QByteArray(1, c)).at(0).unicode();
}

// The letters of c's decomposition that the table has ("ÿ" is "y"), or "_".
QByteArray decomposedForRds(char32_t c) {
    QByteArray text;
    // Only parts below 0x80 are kept, since those bytes are the same in Windows-1252 and
    // char(part) stays valid in the result. Combining marks, all above 0x80, fall away.
    for (const char32_t part : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D).toUcs4()) {
        if (rds_charset::toByte(part) && part < 0x80) text += char(part);
    }
    return text.isEmpty() ? QByteArray("_") : text;
}

// Checks run in this order: a character the table has keeps its byte, then the fallback list is
// tried, and only then decomposition.
QByteArray foldOneForRds(char c) {
    const char32_t u = codePointOf(c);
    if (rds_charset::toByte(u)) return QByteArray(1, c);
    for (const Fallback& f : kRdsFallbacks)
        if (f.c == u) return f.text;
    return decomposedForRds(u);
}

QByteArray encodeRds(const QByteArray& folded) {
    QByteArray out;
    out.reserve(folded.size());
    for (const char c : folded)
        out += rds_charset::toByte(codePointOf(c)).value_or('_');
    return out;
}

} // namespace

QByteArray foldToCharacterSet(const QByteArray& text, CharacterSet set) {
    // Windows-1252 returns the text untouched, control bytes included.
    if (set == CharacterSet::Windows1252) return text;
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isControl(static_cast<unsigned char>(c))) continue;
        out += set == CharacterSet::Rds ? foldOneForRds(c) : QByteArray(1, c);
    }
    return out;
}

QByteArray lineEndBytes(LineEnd lineEnd) {
    switch (lineEnd) {
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::CrLf:
        break;
    }
    // CrLf, and any value outside the enum, ends the line with CR LF.
    return "\r\n";
}

// Example: "AB" in Windows-1252 with a Cr end gives the three bytes A, B, CR. UTF-8 text is folded
// first, so its control bytes are dropped too.
QByteArray encodeLine(const QByteArray& text, const LineFormat& format) {
    const QByteArray folded = foldToCharacterSet(text, format.characterSet);
    QByteArray body = folded;
    if (format.characterSet == CharacterSet::Rds) body = encodeRds(folded);
    if (format.characterSet == CharacterSet::Utf8) body = cp1252::toUnicode(folded).toUtf8();
    return body + lineEndBytes(format.lineEnd);
}

QByteArray decodeAnswer(const QByteArray& bytes, CharacterSet set) {
    if (set == CharacterSet::Windows1252) return bytes;
    if (set == CharacterSet::Utf8) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // Any malformed sequence keeps the raw bytes instead of a partly decoded text.
        return utf8.hasError() ? bytes : textrules::windows1252FromUnicode(text);
    }
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = rds_charset::toUnicode(static_cast<unsigned char>(c));
        // A byte the RDS table cannot read passes through as it came.
        out += u ? textrules::windows1252FromUnicode(QString::fromUcs4(&*u, 1)) : QByteArray(1, c);
    }
    return out;
}
