/*
 * Table-driven tests for the serial text layer and the encoder settings. encodeLine turns a
 * Windows-1252 title and a LineFormat into the exact bytes sent. foldToCharacterSet and
 * decodeAnswer are checked against the RDS and UTF-8 sets. classifyAnswer sorts raw encoder
 * replies into verdicts. readEncoderProfile and writeEncoderProfile round-trip an EncoderProfile
 * through an IniFile. Parameterised tables name each row through testsupport::rowName, so a
 * failing row reports its own name. The profile tests work on IniFileTest's file and inspect its
 * raw contents() after each write.
 */
#include "serial/wire_text.h"

#include "serial/answer_verdict.h"
#include "serial/encoderprofile.h"
#include "support/ini_fixture.h"
#include "support/table.h"

#include <gtest/gtest.h>

namespace {

using testsupport::operator<<;

const QByteArray kNoel = "No\xEBl \xE0 Paris"; // "Noël à Paris" in Windows-1252

// One row of the encoding table: name labels the generated test, text is the input, format picks
// the set and the line end, and wire is the whole expected output, line end included.
struct LineCase {
    const char* name;
    QByteArray text; // Windows-1252
    LineFormat format;
    QByteArray wire;
};

// The first row uses a default-constructed LineFormat, which the profile test below shows to be
// Windows-1252 with CR LF; every other row names the set and the line end it exercises.
const LineCase kLines[] = {
    // Today's bytes: Windows-1252 passes through, control bytes included, with CR LF.
    {"Windows1252Unchanged", "PS=" + kNoel + "\x01", {}, "PS=" + kNoel + "\x01\r\n"},
    // The RDS table puts "ë" at 0x93 and "à" at 0x81, where Windows-1252 has "“" and a hole.
    {"RdsAccents", "PS=" + kNoel, {CharacterSet::Rds, LineEnd::CrLf}, "PS=No\x93l \x81 Paris\r\n"},
    {"Utf8Accents", "PS=" + kNoel, {CharacterSet::Utf8, LineEnd::CrLf}, "PS=No\xC3\xABl \xC3\xA0 Paris\r\n"},
    // "$" is 0xAB in RDS and 0x24 shows "¤": both swap.
    {"RdsDollarAndCurrency", "A$\xA4", {CharacterSet::Rds, LineEnd::Cr}, "A\xAB$\r"},
    // Missing characters take their plain forms, never a byte that shows another letter.
    {"RdsFallbacks", "\x85\x92\x93\x94\x96\xFF\xDF\x99", {CharacterSet::Rds, LineEnd::Lf}, "...'\"\"-yssTM\n"},
    {"RdsLettersItHas", "\x80\x9C\x8C\xE7\xC9", {CharacterSet::Rds, LineEnd::Lf}, "\xA9\xF3\xE3\x9B\xC2\n"},
    // Control bytes would be read as codes by receivers or end the line early: dropped.
    {"ControlsDroppedOutsideWindows1252", "A\x01\rB\x7F", {CharacterSet::Utf8, LineEnd::CrLf}, "AB\r\n"},
    {"Utf8Typography", "\x85\x80", {CharacterSet::Utf8, LineEnd::Cr}, "\xE2\x80\xA6\xE2\x82\xAC\r"},
};

class WireLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(WireLines, AreTheExactBytes) {
    // Both sides are compared as space-separated hex, so a mismatch shows which byte differs
    // instead of unprintable characters.
    EXPECT_EQ(encodeLine(GetParam().text, GetParam().format).toHex(' '), GetParam().wire.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Table, WireLines, ::testing::ValuesIn(kLines), testsupport::rowName<LineCase>);

// Every Windows-1252 byte folds to characters the RDS table has; each folded byte is one character.
TEST(FoldToCharacterSet, EveryByteBecomesCharactersOfTheRdsTable) {
    // All 256 byte values are folded one at a time, control bytes included.
    for (int b = 0; b < 256; ++b) {
        const QByteArray folded = foldToCharacterSet(QByteArray(1, char(b)), CharacterSet::Rds);
        // The line is encoded with LF and chopped by one byte to drop that end, leaving only the
        // encoded characters.
        const QByteArray wire = encodeLine(folded, {CharacterSet::Rds, LineEnd::Lf}).chopped(1);
        // Equal sizes show that each folded byte became exactly one wire byte.
        EXPECT_EQ(wire.size(), folded.size()) << b;
        // An underscore is accepted on the wire only when the folded text itself already held one.
        EXPECT_FALSE(wire.contains('_') && !folded.contains('_')) << b;
        // Every wire byte must be printable here: at least 0x20 and never 0xFF.
        for (const char c : wire)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) != 0xFF) << b;
    }
}

TEST(DecodeAnswer, ReadsTheSetBackIntoWindows1252) {
    // Each call reads an encoder answer in the given set back into Windows-1252, the reverse
    // direction of encodeLine.
    EXPECT_EQ(decodeAnswer("\x82t\x82", CharacterSet::Rds), "\xE9t\xE9");
    EXPECT_EQ(decodeAnswer("$", CharacterSet::Rds), "\xA4");
    EXPECT_EQ(decodeAnswer("No\xC3\xABl", CharacterSet::Utf8), "No\xEBl");
    EXPECT_EQ(decodeAnswer("\xF0\x9F\x8E\xB5 \xE4\xB8\xAD", CharacterSet::Utf8), "_ _"); // emoji, CJK
    EXPECT_EQ(decodeAnswer("caf\xE9", CharacterSet::Utf8), "caf\xE9");                   // not UTF-8: as it came
    // The zero byte is kept, so the explicit length of 3 survives decoding.
    EXPECT_EQ(decodeAnswer(QByteArray("+\0x", 3), CharacterSet::Rds), QByteArray("+\0x", 3));
    // Under Windows-1252 the answer comes back byte for byte.
    EXPECT_EQ(decodeAnswer("\x82", CharacterSet::Windows1252), "\x82");
}

// One row of classifyAnswer's table: the raw bytes received and the verdict expected for them.
struct VerdictCase {
    const char* name;
    QByteArray answer;
    AnswerVerdict verdict;
};

// The rows pin down several cases. Case and surrounding blanks are ignored. Bytes after a leading
// "+" are ignored, but a leading zero byte makes the answer Other. A value that merely starts with
// NO, like NOEL, is not a refusal. Silence counts as Other.
const VerdictCase kVerdicts[] = {
    {"Plus", "+", AnswerVerdict::Accepted},
    {"Ok", "OK", AnswerVerdict::Accepted},
    {"OkLowerCaseWithBlanks", " ok \r", AnswerVerdict::Accepted},
    {"PlusWithZeroByteAndTrail", QByteArray("+\0TRAIL", 7), AnswerVerdict::Accepted},
    {"Minus", "-", AnswerVerdict::Refused},
    {"Bang", "!", AnswerVerdict::Refused},
    {"No", "NO", AnswerVerdict::Refused},
    {"NoWithZeroByte", QByteArray("\0NO", 3), AnswerVerdict::Other},
    {"Slash", "/", AnswerVerdict::Partial},
    {"ValueReadBack", "PS=ABC", AnswerVerdict::Other},
    {"ValueStartingWithNo", "NOEL", AnswerVerdict::Other},
    {"Silence", "", AnswerVerdict::Other},
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, OfTheAnswer) {
    EXPECT_EQ(classifyAnswer(GetParam().answer), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(Table, Verdicts, ::testing::ValuesIn(kVerdicts), testsupport::rowName<VerdictCase>);

class EncoderProfileSettings : public IniFileTest {};

// An empty file yields the default-constructed profile: separator " - ", Windows-1252, CR LF.
TEST_F(EncoderProfileSettings, ANewFileGivesTodaysForm) {
    const EncoderProfile p = readEncoderProfile(IniFile(path()));
    EXPECT_EQ(p, EncoderProfile{});
    EXPECT_EQ(p.rtPlusSeparator, " - ");
    EXPECT_EQ(p.format, (LineFormat{CharacterSet::Windows1252, LineEnd::CrLf}));
}

TEST_F(EncoderProfileSettings, KeysAndValuesAsStored) {
    IniFile ini(path());
    EncoderProfile p;
    p.format = {CharacterSet::Utf8, LineEnd::Lf};
    p.radioTextCommand = "TEXT";
    p.rtPlusCommand = "RTP=";
    p.rtPlusSeparator = " / ";
    p.rtPlusOrder = RtPlusOrder::TitleFirst;
    writeEncoderProfile(ini, p);
    // The file is read raw to check the stored form. Key names and the section are written in
    // Windows-1252. Command and separator values are framed by 0xFE on both sides. The set,
    // line-end and order choices are stored as plain words.
    const QByteArray file = contents();
    for (const QByteArray& line :
         {QByteArray("[Encodeur]"), QByteArray("Jeu de caract\xE8res=UTF-8"), QByteArray("Fin de ligne=LF"),
          QByteArray("Commande RadioText=\xFETEXT\xFE"), QByteArray("Commande RT+=\xFERTP=\xFE"),
          QByteArray("S\xE9parateur RT+=\xFE / \xFE"), QByteArray("Ordre RT+=Titre - Artiste")})
        EXPECT_TRUE(file.contains(line + "\r\n")) << line.constData() << "\n" << file.constData();
    // Reading the written file back gives an equal profile, so every field round-trips.
    EXPECT_EQ(readEncoderProfile(IniFile(path())), p);
}

// An unknown choice reads as its default and is written back as the default; the other keys stay.
TEST_F(EncoderProfileSettings, AnUnknownValueGivesTheDefaultAndIsReplacedOnSave) {
    // Latin-9 and "?" are not known choices, while the LF end and the framed command are valid and
    // must be kept.
    writeContents("[Encodeur]\r\nJeu de caract\xE8res=Latin-9\r\nFin de ligne=LF\r\nOrdre RT+=?\r\n"
                  "Commande RadioText=\xFERT1\xFE\r\n");
    IniFile ini(path());
    const EncoderProfile p = readEncoderProfile(ini);
    EXPECT_EQ(p.format.characterSet, CharacterSet::Windows1252);
    EXPECT_EQ(p.format.lineEnd, LineEnd::Lf);
    EXPECT_EQ(p.rtPlusOrder, RtPlusOrder::ArtistFirst);
    EXPECT_EQ(p.radioTextCommand, "RT1");
    // Writing back replaces the unknown set with the default's name and keeps the LF end.
    writeEncoderProfile(ini, p);
    EXPECT_TRUE(contents().contains("Jeu de caract\xE8res=Windows-1252\r\n"));
    EXPECT_TRUE(contents().contains("Fin de ligne=LF\r\n"));
    EXPECT_FALSE(contents().contains("Latin-9"));
}

TEST(EncoderPresets, TodaysFormFirstThenAPassThroughAndAUtf8Encoder) {
    // Only the first three presets are checked; the list may hold more.
    const QList<EncoderPreset> presets = encoderPresets();
    ASSERT_GE(presets.size(), 3);
    EXPECT_EQ(presets[0].titleCommand, "PS_TEXT");
    EXPECT_EQ(presets[0].profile, EncoderProfile{});
    EXPECT_EQ(presets[1].profile.format.characterSet, CharacterSet::Rds);
    // The three command names are joined so one comparison checks them all.
    EXPECT_EQ(presets[1].titleCommand + presets[1].profile.radioTextCommand + presets[1].profile.rtPlusCommand,
              "PSRT1RTP");
    EXPECT_EQ(presets[2].profile.format.characterSet, CharacterSet::Utf8);
    EXPECT_EQ(presets[2].titleCommand + presets[2].profile.radioTextCommand + presets[2].profile.rtPlusCommand,
              "PSTEXTRTP");
}

} // namespace
