#include "titling/normaliser.h"

#include "core/text.h"
#include "core/utilities.h"

#include <array>

namespace {

constexpr qsizetype kMaxLength = 64;

// Accented Windows-1252 letters and the base letter each folds to, pairwise (54 of each).
constexpr char kAccents[] = "\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5"
                            "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8"
                            "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"
                            "\xC7\xE7"
                            "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"
                            "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"
                            "\xFF"
                            "\xD1\xF1"
                            "\x80";
constexpr char kUnaccented[] = "aaaaaaaaaaaaooooooooooooeeeeeeeecciiiiiiiiuuuuuuuuynnE";
static_assert(sizeof(kAccents) == 55 && sizeof(kUnaccented) == 55);

// Replacing each source byte in turn equals one pass through this table: every target is plain ASCII,
// never itself a source byte.
constexpr std::array<unsigned char, 256> makeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 54; ++i)
        table[static_cast<unsigned char>(kAccents[i])] = static_cast<unsigned char>(kUnaccented[i]);
    return table;
}
constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

void foldAccents(QByteArray& r) {
    for (char& c : r)
        c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
}

// Receivers show only space to "z": everything else becomes "_".
void clean(QByteArray& r) {
    for (char& c : r) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7A) c = '_';
    }
}

void upperCase(QByteArray& r) {
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Every run of underscores becomes one (repeatedly replacing the first "__" by "_" ends the same way).
void mergeUnderscores(QByteArray& r) {
    char* p = r.data();
    qsizetype out = 0;
    for (qsizetype in = 0; in < r.size(); ++in)
        if (p[in] != '_' || out == 0 || p[out - 1] != '_') p[out++] = p[in];
    r.truncate(out);
}

} // namespace

QByteArray NormaliserTitre(const QByteArray& title, bool upperCased, bool noAccents, bool cleanText, bool truncate) {
    QByteArray r = title;
    if (noAccents) foldAccents(r);
    if (r.contains('\x9C')) r = RemplacerTout("\x9C", "oe", r);
    if (upperCased) upperCase(r);
    if (cleanText) clean(r);
    mergeUnderscores(r);
    r = textrules::trimmed(r);
    if (truncate) r = textrules::trimmed(ChaineGauche(r, kMaxLength));
    return r;
}
