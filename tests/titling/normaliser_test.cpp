#include "titling/normaliser.h"

#include "core/text.h"
#include "core/utilities.h"

#include <QHash>
#include <gtest/gtest.h>

#include <random>

namespace {

struct Options {
    bool upperCase, noAccents, clean, truncate;
};
constexpr Options kAll{true, true, true, true};
constexpr Options kNone{false, false, false, false};

QByteArray normalise(const QByteArray& text, Options o) {
    return NormaliserTitre(text, o.upperCase, o.noAccents, o.clean, o.truncate);
}

Options optionsFromBits(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

// The accent table as the titling page documents it, one target letter per group of sources.
const std::pair<char, QByteArray> kFoldGroups[] = {
    {'a', "\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5"},
    {'o', "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8"},
    {'e', "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"},
    {'c', "\xC7\xE7"},
    {'i', "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"},
    {'u', "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"},
    {'y', "\xFF"},
    {'n', "\xD1\xF1"},
    {'E', "\x80"},
};

// The steps written out literally, one replacement call per table entry and one "__" at a time, to check
// the real routine against.
QByteArray literalSteps(const QByteArray& text, Options o) {
    QByteArray r = text;
    if (o.noAccents)
        for (const auto& [target, sources] : kFoldGroups)
            for (char source : sources)
                r = RemplacerTout(QByteArray(1, source), QByteArray(1, target), r);
    r = RemplacerTout("\x9C", "oe", r);
    if (o.upperCase) r = textrules::toUpperAscii(r);
    if (o.clean)
        for (char& c : r)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7A) c = '_';
    for (qsizetype p = r.indexOf("__"); p >= 0; p = r.indexOf("__"))
        r.remove(p + 1, 1);
    r = textrules::trimmed(r);
    if (o.truncate) r = textrules::trimmed(r.left(64));
    return r;
}

QByteArray randomTitle(std::mt19937& rng, int maxLength) {
    std::uniform_int_distribution<int> length(0, maxLength), anyByte(0, 255), mode(0, 3), pick(0, 7);
    static const char kInteresting[] = "_ \t\x9C\xE9\x80z{";
    QByteArray s;
    for (int i = length(rng); i > 0; --i)
        s.append(mode(rng) == 0 ? kInteresting[pick(rng)] : char(anyByte(rng)));
    return s;
}

void expectClean(const QByteArray& r, const QByteArray& input) {
    ASSERT_LE(r.size(), 64) << input.toHex().constData();
    for (char c : r)
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7A)
            << input.toHex().constData();
}

void expectTidy(const QByteArray& r, const QByteArray& input) {
    ASSERT_FALSE(r.contains("__")) << input.toHex().constData();
    ASSERT_EQ(textrules::trimmed(r), r) << input.toHex().constData();
}

} // namespace

TEST(NormaliserTitre, WorkedExamples) {
    const QByteArray seventy = QByteArray(60, 'X') + "AB  " + QByteArray(6, 'Y');
    const QByteArray twoHundred = QByteArray(100, 'A') + " " + QByteArray(99, 'b');
    struct Row {
        const char* what;
        QByteArray in;
        Options options;
        QByteArray out;
    };
    const Row rows[] = {
        {"ligature always, OE stays", "\x8Cuvre \x9Cuvre  ", kNone, "\x8Cuvre oeuvre"},
        {"all on", "\xC9ric & No\xEBl \x97 100 \x80", kAll, "ERIC & NOEL _ 100 E"},
        {"accents cleaned, not folded", "\xC9t\xE9", {false, false, true, false}, "_t_"},
        {"accents cleaned, upper case", "\xC9t\xE9", {true, false, true, true}, "_T_"},
        {"capitals fold to lower case",
         "\xC9"
         "cole",
         {false, true, false, false},
         "ecole"},
        {"underscore runs merge with clean off", "A__B", kNone, "A_B"},
        {"apart underscores stay", "A_ _B", kNone, "A_ _B"},
        {"tab cleaned", "A\tB", {false, false, true, false}, "A_B"},
        {"tab kept", "A\tB", kNone, "A\tB"},
        {"outer tabs go", "\tA\t", kNone, "A"},
        // Cleaning comes before trimming: outer controls are already "_" when the trim runs.
        {"outer tabs cleaned first", "\tA\t", kAll, "_A_"},
        {"prefix blanks go", "   RADIO - titre", kAll, "RADIO - TITRE"},
        {"cut then trimmed again", seventy, {false, false, false, true}, QByteArray(60, 'X') + "AB"},
        {"not cut", twoHundred, kNone, twoHundred},
        {"ligature then upper case", "c\x9Cur", {true, false, true, true}, "COEUR"},
        {"OE is cleaned",
         "\x8C"
         "dipe",
         kAll, "_DIPE"},
        {"unfolded letters keep their case", "\xE9t\xE9 \xDD", {true, false, false, false}, "\xE9T\xE9 \xDD"},
        {"euro and y", "\x80 \xFF", {false, true, false, false}, "E y"},
        {"euro and y, upper case", "\x80 \xFF", kAll, "E Y"},
        {"controls merge into one", "a\x01\x02\x7F{|}~b", kAll, "A_B"},
        {"punctuation 21-60 kept", "!\"#$%&'()*+,-./09:;<=>?@[\\]^_`", kAll, "!\"#$%&'()*+,-./09:;<=>?@[\\]^_`"},
        {"lower case kept without upper", "abc xyz", {false, true, true, true}, "abc xyz"},
        {"underscore at the end stays", "abc_", kAll, "ABC_"},
        {"long run merges before the cut", "A" + QByteArray(100, '_') + "B", kAll, "A_B"},
        {"exactly 64", QByteArray(64, 'Q'), kAll, QByteArray(64, 'Q')},
        {"65 cut to 64", QByteArray(65, 'Q'), kAll, QByteArray(64, 'Q')},
        {"cut leaves a tab, trimmed", QByteArray(63, 'X') + "\tZ", {false, false, false, true}, QByteArray(63, 'X')},
        {"oe counts two towards the cut",
         QByteArray(63, 'x') + "\x9C",
         {false, false, false, true},
         QByteArray(63, 'x') + "o"},
        {"only blanks", " \t\r\n ", kNone, ""},
        {"only blanks, clean on", " \t\r\n ", kAll, "_"},
        {"NUL inside", QByteArray("a\0b", 3), kAll, "A_B"},
        {"NUL inside, clean off", QByteArray("a\0b", 3), kNone, QByteArray("a\0b", 3)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(normalise(r.in, r.options), r.out) << r.what;
}

TEST(NormaliserTitre, EmptyTextGivesEmptyResultWithAnyOptions) {
    for (int bits = 0; bits < 16; ++bits)
        EXPECT_EQ(normalise("", optionsFromBits(bits)), QByteArray()) << bits;
}

TEST(NormaliserTitre, AccentTableCoversExactlyItsLetters) {
    QHash<unsigned char, char> folds;
    for (const auto& [target, sources] : kFoldGroups)
        for (char source : sources)
            folds.insert(static_cast<unsigned char>(source), target);
    ASSERT_EQ(folds.size(), 54);
    const Options foldOnly{false, true, false, false};
    for (int b = 0x21; b < 256; ++b) {
        const QByteArray in = "x" + QByteArray(1, char(b)) + "x";
        QByteArray expected = in;
        if (b == 0x9C)
            expected = "xoex";
        else if (folds.contains(b))
            expected[1] = folds.value(b);
        EXPECT_EQ(normalise(in, foldOnly), expected) << std::hex << b;
    }
}

TEST(NormaliserTitre, MatchesTheLiteralStepsOnRandomTitles) {
    std::mt19937 rng(4242);
    for (int i = 0; i < 5000; ++i) {
        const QByteArray in = randomTitle(rng, i % 10 == 0 ? 300 : 80);
        const Options o = optionsFromBits(i % 16);
        const QByteArray out = normalise(in, o);
        ASSERT_EQ(out, literalSteps(in, o)) << in.toHex().constData() << " options " << i % 16;
        ASSERT_NO_FATAL_FAILURE(expectTidy(out, in));
        if (o.clean && o.truncate) {
            ASSERT_NO_FATAL_FAILURE(expectClean(out, in));
        }
        ASSERT_TRUE(!o.truncate || out.size() <= 64) << in.toHex().constData();
        ASSERT_EQ(normalise(out, o), out) << "not stable: " << in.toHex().constData();
    }
}

TEST(NormaliserTitre, HugeTitles) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    QByteArray huge(1 << 20, '\0');
    for (char& c : huge)
        c = char(anyByte(rng));

    const QByteArray cut = normalise(huge, kAll);
    expectClean(cut, {});
    expectTidy(cut, {});

    const QByteArray whole = normalise(huge, {true, true, true, false});
    EXPECT_GT(whole.size(), 64);
    EXPECT_LE(whole.size(), huge.size());
    expectTidy(whole, {});
    EXPECT_TRUE(whole.startsWith(cut)) << "the cut result is the start of the uncut one";

    const QByteArray ligatures(1 << 20, '\x9C');
    EXPECT_EQ(normalise(ligatures, kNone).size(), 2 << 20);
}
