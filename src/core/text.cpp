/*
 * Byte-string helpers in which foldAscii maps only a-z to A-Z. Bytes from 0x80 up, accented
 * letters included, are compared and copied unchanged.
 */
#include "core/text.h"

namespace textrules {

namespace {
unsigned char foldAscii(unsigned char c) {
    // Subtracting 32 maps 'a' (0x61) to 'A' (0x41).
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}
} // namespace

QByteArray trimmed(const QByteArray& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Bytes up to 32 cover the control codes and the space, so tabs, CR and LF are trimmed as
    // well.
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 32)
        ++begin;
    // Stopping at begin means an all-blank string gives empty instead of crossing over.
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32)
        --end;
    return s.mid(begin, end - begin);
}

QByteArray toUpperAscii(const QByteArray& s) {
    QByteArray r = s;
    for (char& c : r)
        c = static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
    return r;
}

int compareNoCase(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = foldAscii(static_cast<unsigned char>(a[i]));
        const int cb = foldAscii(static_cast<unsigned char>(b[i]));
        // Bytes compare as unsigned values, so 'é' (0xE9) sorts after 'Z'.
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // On a common prefix the shorter string sorts first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

bool equalNoCase(const QByteArray& a, const QByteArray& b) {
    // A size mismatch returns false before any byte is folded.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

QByteArray doubleAmpersands(const QByteArray& s) {
    QByteArray r;
    r.reserve(s.size());
    for (char c : s) {
        r.append(c);
        if (c == '&') r.append('&');
    }
    return r;
}

} // namespace textrules
