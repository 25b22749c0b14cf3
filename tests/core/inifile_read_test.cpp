// Reading a settings file written the Windows way (tests/data/windows.ini): CR LF, Windows-1252 names,
// quotes, þ-protected texts, duplicates, garbage lines, a lone CR and no final line break.

#include "core/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>

namespace {

// ONDALINE_TEST_DATA must be a string literal for this joining; the unreadable-path test also uses
// it alone, as a folder.
const QByteArray kSample = ONDALINE_TEST_DATA "/windows.ini";
const QByteArray kGeneral("G\xE9n\xE9ral");
const QByteArray kEvent("Ev\xE9nement");

} // namespace

TEST(IniFileRead, TextsLoseBlanksAndOnePairOfQuotes) {
    const IniFile ini(kSample);
    struct Row {
        QByteArray section, key, expected;
    };
    const Row rows[] = {
        {"Titrage", "Source", "/home/radio/Ondaline/Ondaline.txt"},
        {"COM", "Port", "COM3"},               // the first of duplicate keys wins
        {"com", "port", "COM3"},               // names match without regard to case
        {"COM", "Vitesse", ""},                // "" gives an empty text, not the default
        {"COM", "Bits", "\""},                 // a lone quote is kept
        {"COM", "Parit\xE9", "'x\""},          // quotes that do not pair are kept
        {"Commandes", "Ligne 1", "PS_TEXT=A"}, // blanks around the value go
        {"Commandes", "Ligne 2", "  RT=B  "},  // blanks inside quotes stay
        {"Flux", "Nom", "Radio \xFE Libre"},   // a plain text keeps its þ
        {kGeneral, "Largeur", "640"},          // Windows-1252 section name
        {"G\xE9N\xE9RAL", "LARGEUR", "640"},   // ASCII letters fold, accented ones must match exactly
        {kEvent, "Ligne ouverture 1", "OUV1"}, // after a lone CR
        {kEvent,
         "Texte d\xE9"
         "clencheur",
         "PUB"},
        {kEvent, "Titrer", "0"}, // last line without a line break
    };
    // "<default>" is never a stored value here, so every row proves the key was found, including
    // the empty Vitesse.
    for (const Row& r : rows)
        EXPECT_EQ(ini.ReadString(r.section, r.key, "<default>"), r.expected)
            << r.section.constData() << "/" << r.key.constData();

    // Each of these falls back to the default: the key lives only in a later duplicate section, is
    // no key at all, or the section is absent or differs in the case of its accented letters.
    const Row missing[] = {
        {"G\xC9N\xC9RAL", "Largeur", {}}, // É is not é
        {"Commandes", "Ligne 3", {}},     // only in the duplicate section
        {"Titrage", "une ligne sans signe egal", {}},
        {"Titrage", "", {}},
        {"Nulle part", "Largeur", {}},
        {"COM", "Etat=0", {}},
        {"COM", ";Etat", {}}, // comment lines are not keys
    };
    for (const Row& r : missing)
        EXPECT_EQ(ini.ReadString(r.section, r.key, "<default>"), QByteArray("<default>")) << r.key.constData();
}

TEST(IniFileRead, ProtectedTextsLoseEveryThorn) {
    const IniFile ini(kSample);
    // Every þ is removed wherever it sits while the blanks stay; the default goes through the same
    // removal, so a missing key with þPSþ gives PS.
    EXPECT_EQ(ini.ReadProtectedString("COM", "Commande", "PS_TEXT"), QByteArray(" PS_TEXT "));
    EXPECT_EQ(ini.ReadProtectedString("Titrage", "Prefixe"), QByteArray("  Radio "));
    EXPECT_EQ(ini.ReadProtectedString("Flux", "Nom"), QByteArray("Radio  Libre"));
    EXPECT_EQ(ini.ReadProtectedString("COM", "Absent", "\xFEPS\xFE"), QByteArray("PS"));
}

TEST(IniFileRead, IntegersAndBooleans) {
    const IniFile ini(kSample);
    struct Row {
        QByteArray section, key;
        qint32 expected;
    };
    // Decimal, 0x and $ forms are accepted; any text that is not wholly a number gives the
    // default, -7, never a partial value.
    const Row rows[] = {
        {kGeneral, "Largeur", 640},  {kGeneral, "Hauteur", 480}, // 0x1E0
        {kGeneral, "Gauche", 32},                                // $20
        {kGeneral, "Haut", -7},                                  // a word gives the default
        {kGeneral, "Onglet", -7},                                // so do trailing letters
        {kGeneral, "Onglet RDS", 2},                             // " 2" once unquoted
        {"Titrage", "Tronquer", -7},                             // "0X" alone is no hexadecimal number
        {"COM", "D\xE9lai", -7},                                 // hexadecimal takes no sign
        {"COM", "Retard", -1},                                   // $FFFFFFFF is 32 bits of ones
        {"COM", "Absent", -7},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ini.ReadInteger(r.section, r.key, -7), r.expected) << r.key.constData();

    // ReadBool follows the integer rule: a non-zero number is true, 0 is false, and a non-number
    // returns the default, hence Nettoyer read with both defaults.
    EXPECT_TRUE(ini.ReadBool("Titrage", "Majuscules", false)); // 2 is true
    EXPECT_FALSE(ini.ReadBool("Titrage", "Accents", true));
    EXPECT_TRUE(ini.ReadBool("Titrage", "Nettoyer", true)); // "non" gives the default
    EXPECT_FALSE(ini.ReadBool("Titrage", "Nettoyer", false));
    EXPECT_TRUE(ini.ReadBool("COM", "Etat", false));
    EXPECT_FALSE(ini.ReadBool(kEvent, "Titrer", true));
}

TEST(IniFileRead, ListsStopAtTheFirstGap) {
    const IniFile ini(kSample);
    // ReadList reads Ligne 1, Ligne 2 and so on until the first missing number; Ligne 3 exists
    // only in the later duplicate section, so Ligne 4 is never reached.
    EXPECT_EQ(ini.ReadList("Commandes", "Ligne"), (QList<QByteArray>{"PS_TEXT=A", "  RT=B  "}));
    EXPECT_EQ(ini.ReadList(kEvent, "Ligne ouverture"), QList<QByteArray>{"OUV1"});
    EXPECT_EQ(ini.ReadList(kEvent, "Ligne fermeture"), QList<QByteArray>{"FERM1"});
    EXPECT_TRUE(ini.ReadList("Absente", "Ligne").isEmpty());
}

TEST(IniFileRead, SectionsAndKeyNames) {
    const IniFile ini(kSample);
    EXPECT_TRUE(ini.SectionExists("titrage")); // "[ Titrage ]": blanks around the name do not count
    EXPECT_TRUE(ini.SectionExists(kEvent));
    EXPECT_FALSE(ini.SectionExists("section sans fin"));
    EXPECT_FALSE(ini.SectionExists("Absente"));
    // Only the first section of a name is listed, each key once, in file order and with the
    // spelling the file uses; comment lines are left out.
    EXPECT_EQ(ini.KeyNames("Commandes"), (QList<QByteArray>{"Ligne 1", "ligne 2", "Ligne 4"}));
    EXPECT_EQ(ini.KeyNames("COM"),
              (QList<QByteArray>{"Commande", "Port", "Vitesse", "Bits", "Parit\xE9", "Etat", "D\xE9lai", "Retard"}));
    EXPECT_TRUE(ini.KeyNames("Absente").isEmpty());
}

TEST(IniFileRead, MissingOrUnreadableFileGivesDefaults) {
    // A missing folder, a path that is a folder and an empty path all read as an empty file: each
    // reader returns its default and none throws.
    const QByteArray paths[] = {"/nonexistent/folder/x.ini", ONDALINE_TEST_DATA, ""};
    for (const QByteArray& path : paths) {
        const IniFile ini(path);
        EXPECT_EQ(ini.ReadString("COM", "Port", "COM1"), QByteArray("COM1"));
        EXPECT_EQ(ini.ReadInteger("COM", "D\xE9lai", 100), 100);
        EXPECT_TRUE(ini.ReadBool("Titrage", "Majuscules", true));
        EXPECT_TRUE(ini.ReadList("Commandes", "Ligne").isEmpty());
        EXPECT_FALSE(ini.SectionExists("COM"));
    }
}

TEST(ParseInteger, DecimalAndHexadecimalForms) {
    struct Row {
        QByteArray text;
        qint32 expected;
    };
    // Decimal must fit qint32 exactly, so 2147483648 fails; hexadecimal takes up to 32 bits and
    // keeps their pattern, so $80000000 is the minimum and 0xFFFFFFFF is -1, while a ninth digit
    // fails. Only decimal takes a sign, and only leading spaces are skipped.
    const Row rows[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"007", 7},
        {"  7", 7}, // leading spaces are skipped (a quoted value may keep them)
        {"7 ", -9},
        {"12abc", -9},
        {"abc", -9},
        {"", -9},
        {"-", -9},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -9},
        {"-2147483649", -9},
        {"99999999999999999999", -9},
        {"0x10", 16},
        {"0X1f", 31},
        {"0x", -9},
        {"0X", -9},
        {"0xg", -9},
        {"$10", 16},
        {"$", -9},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"0xFFFFFFFF", -1},
        {"$100000000", -9},
        {"-$10", -9},
        {"-0x10", -9},
        {"1.5", -9},
        {"1e3", -9},
        {"\xB2", -9},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseInteger(r.text, -9), r.expected) << r.text.constData();
}

namespace {

// An independent reading of the integer rule, by pattern and standard conversion, for random texts.
std::optional<qint32> integerByPattern(QByteArray s) {
    // Decimal allows leading spaces and one sign; hexadecimal allows leading spaces, then $ and at
    // least one digit, with no sign.
    static const std::regex decimal("^ *[+-]?[0-9]+$"), hexadecimal("^ *\\$[0-9a-fA-F]+$");
    // Only a text starting with 0 is rewritten, so " 0x10" with a leading space matches neither
    // pattern and is refused; "0x" alone, of size 2, is left as it is and fails too.
    if (s.size() > 2 && s.startsWith('0') && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.mid(2);
    const std::string text = s.toStdString();
    // errno is cleared so that a range error from strtoll or strtoull is the only thing it can
    // report.
    errno = 0;
    if (std::regex_match(text, decimal)) {
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        // strtoll clamps an overflow and sets errno, so both checks are needed: a 20-digit text is
        // caught by errno, 2147483648 by the range.
        if (errno == 0 && v >= INT32_MIN && v <= INT32_MAX) return qint32(v);
    } else if (std::regex_match(text, hexadecimal)) {
        const unsigned long long v = std::strtoull(text.c_str() + text.find('$') + 1, nullptr, 16);
        // The cast through quint32 keeps the 32 bits, so 0x80000000 becomes INT32_MIN.
        if (errno == 0 && v <= 0xFFFFFFFFull) return qint32(quint32(v));
    }
    return std::nullopt;
}

} // namespace

TEST(ParseInteger, AgreesWithThePatternOnRandomTexts) {
    static const char kAlphabet[] = "0123456789aAfFgxX$+- ";
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> length(0, 12), pick(0, sizeof(kAlphabet) - 2);
    for (int i = 0; i < 20000; ++i) {
        QByteArray s;
        for (int n = length(rng); n > 0; --n)
            s.append(kAlphabet[pick(rng)]);
        const std::optional<qint32> expected = integerByPattern(s);
        // A refused text is checked again with a second default, -1, so a text that wrongly parses
        // to 12345 cannot pass as a refusal.
        ASSERT_EQ(ParseInteger(s, 12345), expected.value_or(12345)) << s.constData();
        if (!expected) {
            ASSERT_EQ(ParseInteger(s, -1), -1) << s.constData();
        }
    }
}

TEST(IniFileRead, RandomFilesNeverBreakTheReaders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath("hasard.ini"));
    static const char kAlphabet[] = "[]=;\"' \t\r\n\xFE"
                                    "Ligne 1234$0x-";
    std::mt19937 rng(5);
    // mode gives one chance in eight of an arbitrary byte; the rest come from characters that
    // matter to keys, lists, numbers and þ.
    std::uniform_int_distribution<int> length(0, 300), pick(0, sizeof(kAlphabet) - 2), anyByte(0, 255), mode(0, 7);
    // One IniFile object reads a file rewritten 500 times; the checks compare its readers with
    // each other, not with fixed values.
    const IniFile ini(path);
    for (int i = 0; i < 500; ++i) {
        QByteArray bytes = "[s]\r\n";
        for (int n = length(rng); n > 0; --n)
            bytes.append(mode(rng) == 0 ? char(anyByte(rng)) : kAlphabet[pick(rng)]);
        QFile file(dir.filePath("hasard.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        const QList<QByteArray> lines = ini.ReadList("s", "Ligne");
        for (const QByteArray& line : lines)
            ASSERT_FALSE(line.isEmpty());
        // An empty Ligne 1 must end the list before it starts, since ReadList never returns an
        // empty line.
        ASSERT_EQ(lines.size() > 0, !ini.ReadString("s", "Ligne 1").isEmpty());
        ASSERT_FALSE(ini.ReadProtectedString("s", "Ligne 1").contains('\xFE'));
        const qint32 n = ini.ReadInteger("s", "Ligne 1", 7);
        ASSERT_EQ(n, ParseInteger(ini.ReadString("s", "Ligne 1"), 7));
        // The defaults 7 and true agree, so a value that is no number gives true on both sides and
        // a number gives true only when non-zero.
        ASSERT_EQ(ini.ReadBool("s", "Ligne 1", true), n != 0);
        // Each key needs an = on its line, so there are never more keys than = bytes.
        ASSERT_LE(ini.KeyNames("s").size(), bytes.count('='));
    }
}
