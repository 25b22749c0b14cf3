#include "core/text_encoding.h"

#include "core/cp1252.h"

#include <QList>
#include <QString>

#include <array>

namespace textrules {

namespace {

constexpr char32_t kInvalid = 0xFFFD; // stands for a broken sequence until the final mapping makes it "_"

bool startsWith(QByteArrayView bytes, QByteArrayView mark) {
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

// What a UTF-8 lead byte announces: the length of its sequence (0: not a lead byte) and the range its second
// byte must fall in (RFC 3629: no overlong form, no surrogate, nothing above U+10FFFF).
struct Lead {
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2};
    if (b >= 0xE0 && b <= 0xEF)
        return {3, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {4, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

// Length of the well-formed UTF-8 sequence at bytes[at], or 0 when the sequence there is broken; then
// *broken is how many bytes the broken part spans (at least 1).
int utf8Sequence(QByteArrayView bytes, qsizetype at, int* broken = nullptr) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (byte(at) < 0x80) return 1;
    const Lead lead = leadOf(byte(at));
    int seen = 1;
    while (seen < lead.length && at + seen < bytes.size()) {
        const unsigned char next = byte(at + seen);
        const bool fits = seen == 1 ? next >= lead.low && next <= lead.high : next >= 0x80 && next <= 0xBF;
        if (!fits) break;
        ++seen;
    }
    if (lead.length > 0 && seen == lead.length) return lead.length;
    if (broken) *broken = seen;
    return 0;
}

enum class Utf8 { Broken, Ascii, MultiByte };

// Whether bytes are valid UTF-8 throughout, and if so whether they hold a sequence of more than one byte.
Utf8 checkUtf8(QByteArrayView bytes) {
    bool multiByte = false;
    for (qsizetype at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const int length = utf8Sequence(bytes, at);
        if (length == 0) return Utf8::Broken;
        multiByte = true;
        at += length;
    }
    return multiByte ? Utf8::MultiByte : Utf8::Ascii;
}

// UTF-8 whose broken sequences each become one kInvalid (after a byte-order mark, which declares UTF-8).
QString fromUtf8(QByteArrayView bytes) {
    if (checkUtf8(bytes) != Utf8::Broken) return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        int broken = 1;
        const int length = utf8Sequence(bytes, at, &broken);
        if (length == 0) {
            text.append(QChar(char16_t(kInvalid)));
            at += broken;
            continue;
        }
        text.append(QString::fromUtf8(bytes.sliced(at, length)));
        at += length;
    }
    return text;
}

QString fromUtf16(QByteArrayView bytes, bool bigEndian) {
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    QChar* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = QChar(char16_t(bigEndian ? (in[0] << 8) | in[1] : (in[1] << 8) | in[0]));
    if (bytes.size() % 2 != 0) out[units] = QChar(char16_t(kInvalid)); // a character cut in half
    return text;
}

// Characters without a Windows-1252 form nor a decomposition, whose plain counterpart is obvious.
struct Plain {
    char32_t c;
    const char* text;
};
constexpr std::array kPlain = {
    Plain{0x0110, "D"}, Plain{0x0111, "d"}, Plain{0x0131, "i"},  Plain{0x0141, "L"}, Plain{0x0142, "l"},
    Plain{0x2010, "-"}, Plain{0x2011, "-"}, Plain{0x2012, "-"},  Plain{0x2015, "-"}, Plain{0x2212, "-"},
    Plain{0x201B, "'"}, Plain{0x2032, "'"}, Plain{0x2033, "\""},
};

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Windows-1252 bytes for one character: its own byte, else its nearest plain form, else "_".
QByteArray nearest(char32_t c, int depth = 0) {
    if (const auto byte = cp1252::toByte(c)) return QByteArray(1, *byte);
    for (const Plain& plain : kPlain)
        if (plain.c == c) return plain.text;
    // An accent left without a letter to join, or an invisible formatting character: nothing to show.
    if (isMark(c) || QChar::category(c) == QChar::Other_Format) return {};
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty() || depth > 4) return "_";
    QByteArray text;
    for (const char32_t part : parts.toUcs4()) {
        const QByteArray plain = nearest(part, depth + 1);
        if (plain == "_") return "_";
        text += plain;
    }
    return text.isEmpty() ? QByteArray("_") : text;
}

QByteArray toWindows1252(const QString& decoded) {
    // Composed first, so that a letter followed by a combining accent becomes the accented letter.
    const QString text = decoded.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = kInvalid;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) // the same value in both: most of any Western title
            out.append(static_cast<char>(c));
        else if (const auto byte = cp1252::toByte(c))
            out.append(*byte);
        else
            out.append(nearest(c));
    }
    return out;
}

} // namespace

QByteArray windows1252FromUnicode(const QString& text) {
    return toWindows1252(text);
}

Encoding detectEncoding(QByteArrayView bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF")) return Encoding::Utf8WithMark;
    if (startsWith(bytes, "\xFF\xFE")) return Encoding::Utf16LittleEndian;
    if (startsWith(bytes, "\xFE\xFF")) return Encoding::Utf16BigEndian;
    return checkUtf8(bytes) == Utf8::MultiByte ? Encoding::Utf8 : Encoding::Windows1252;
}

QByteArray decodeToWindows1252(QByteArrayView bytes) {
    switch (detectEncoding(bytes)) {
    case Encoding::Windows1252:
        return bytes.toByteArray();
    case Encoding::Utf8:
        return toWindows1252(QString::fromUtf8(bytes)); // valid throughout, as detectEncoding found
    case Encoding::Utf8WithMark:
        return toWindows1252(fromUtf8(bytes.sliced(3)));
    case Encoding::Utf16LittleEndian:
        return toWindows1252(fromUtf16(bytes.sliced(2), false));
    case Encoding::Utf16BigEndian:
        return toWindows1252(fromUtf16(bytes.sliced(2), true));
    }
    return bytes.toByteArray();
}

} // namespace textrules
