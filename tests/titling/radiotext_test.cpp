#include "titling/radiotext.h"

#include "core/text_encoding.h"
#include "support/table.h"
#include "titling/titlelines.h"

#include <gtest/gtest.h>

namespace {

using testsupport::operator<<;

RadioTextShaping plain(CharacterSet set = CharacterSet::Windows1252) {
    RadioTextShaping s;
    s.upperCase = s.noAccents = s.cleanUp = false;
    s.characterSet = set;
    return s;
}

RadioTextShaping titleFirst() {
    RadioTextShaping s;
    s.order = RtPlusOrder::TitleFirst;
    return s;
}

struct Case {
    const char* name;
    QByteArray prefix;
    QByteArray raw;
    RadioTextShaping shaping;
    QByteArray text; // the RadioText as on air (Windows-1252 bytes, one per character)
    QByteArray tags; // "t1,s1,l1,t2,s2,l2"
};

const QByteArray kAccented64 = QByteArray(64, '\xE9');

// Each row is a trap: what a plausible wrong computation would get instead is in its comment.
const Case kCases[] = {
    // The longer part first: a fixed artist-then-title order would put 9 characters in the 5-bit tag.
    {"ShortTitleLongerPartFirst", "", "Artist - Title Song", {}, "ARTIST - TITLE SONG", "1,9,9,4,0,5"},
    // Positions count from the start of the RadioText, prefix included; markers are length - 1.
    {"PrefixShiftsThePositions", "Now: ", "ABBA - SOS", {}, "NOW: ABBA - SOS", "4,5,3,1,12,2"},
    // The separator inside the prefix is not the split.
    {"SeparatorInsidePrefix", "A - B: ", "X - Y", {}, "A - B: X - Y", "4,7,0,1,11,0"},
    // An empty artist: its tag is empty, the title's still points right after the trimmed separator.
    {"SeparatorAtTheStart", "", " - Title", {}, "- TITLE", "1,2,4,0,0,0"},
    // An empty title: the separator's trimmed remains are no title.
    {"SeparatorAtTheEnd", "", "Artist - ", {}, "ARTIST -", "4,0,5,0,0,0"},
    {"BothPartsEmpty", "", " - ", {}, "-", "0,0,0,0,0,0"},
    // "=" belongs to the artist; it is not a separator of any kind.
    {"EqualsSignInTheTitle", "", "AC=DC - Back in Black", {}, "AC=DC - BACK IN BLACK", "1,8,12,4,0,4"},
    // An emoji and CJK letters from a UTF-8 title file have no Windows-1252 form: each becomes "_", and the run
    // of two merges into one before the positions are counted; nothing of them comes back in UTF-8.
    {"CharactersOutsideEverySet", "",
     textrules::decodeToWindows1252("\xF0\x9F\x8E\xB5 Artist - \xE4\xB8\xAD\xE6\x96\x87"), plain(CharacterSet::Utf8),
     "_ Artist - _", "4,0,7,1,11,0"},
    {"NoSeparator", "", "Just a title", {}, "JUST A TITLE", "0,0,0,0,0,0"},
    {"EmptyTitle", "Radio ", "", {}, "RADIO", "0,0,0,0,0,0"},
    // Cut at 64 characters: the title tag is shortened to what stays on air and, longer than 32, goes first.
    {"TitleLongerThan32CutAt64",
     "",
     "Artist - " + QByteArray(60, 'T'),
     {},
     "ARTIST - " + QByteArray(55, 'T'),
     "1,9,54,4,0,5"},
    // A part cut away entirely by the 64-character limit gives an empty tag.
    {"PartCutAwayEntirely", "", QByteArray(64, 'A') + " - Title", {}, QByteArray(64, 'A'), "4,0,63,0,0,0"},
    // 64 accented letters: the limit counts characters, not the bytes of any encoding.
    {"AccentedLettersInUtf8", "", "Artiste - " + kAccented64, plain(CharacterSet::Utf8),
     "Artiste - " + QByteArray(54, '\xE9'), "1,10,53,4,0,6"},
    // Characters the RDS table lacks take longer fallbacks ("…" is "..."): positions follow the text on air.
    {"FallbacksShiftPositions", "",
     "Caf\xE9 \x85 No\xEBl - \x9F"
     "es",
     plain(CharacterSet::Rds), "Caf\xE9 ... No\xEBl - Yes", "4,0,12,1,16,2"},
    // "oe" takes two characters where "œ" took one.
    {"LigatureGrows", "", "C\x9Cur - X", {}, "COEUR - X", "4,0,4,1,8,0"},
    // Runs of underscores merge before the positions are counted.
    {"UnderscoresMerge", "", "A__B - C", {}, "A_B - C", "4,0,2,1,6,0"},
    // Order "Titre - Artiste": the first part is the title.
    {"TitleFirstOrder", "", "Song Title - Artist", titleFirst(), "SONG TITLE - ARTIST", "1,0,9,4,13,5"},
    // Blanks around the parts stay outside the tags.
    {"BlanksAroundParts", "", "  Artist   -   Title  ",
     [] {
         RadioTextShaping s;
         s.separator = "-";
         return s;
     }(),
     "ARTIST   -   TITLE", "4,0,5,1,13,4"},
    {"EmptySeparatorSplitsNothing", "", "Artist - Title",
     [] {
         RadioTextShaping s;
         s.separator.clear();
         return s;
     }(),
     "ARTIST - TITLE", "0,0,0,0,0,0"},
};

class RtPlusTags : public ::testing::TestWithParam<Case> {};

TEST_P(RtPlusTags, PointIntoTheRadioTextAsOnAir) {
    const Case& c = GetParam();
    const RadioText rt = composeRadioText(c.prefix, c.raw, c.shaping);
    EXPECT_EQ(rt.text, c.text);
    EXPECT_EQ(rtPlusArguments(rt.first, rt.second), c.tags);
}

// Whatever the input, the tags stay inside the text and inside their fields' bits.
TEST_P(RtPlusTags, StayInsideTheTextAndTheirBits) {
    const Case& c = GetParam();
    const RadioText rt = composeRadioText(c.prefix, c.raw, c.shaping);
    EXPECT_LE(rt.text.size(), RadioText::MaxLength);
    for (const auto& [tag, maxMarker] : {std::pair{rt.first, 63}, std::pair{rt.second, 31}}) {
        if (tag == RtPlusTag{}) continue;
        EXPECT_LE(tag.lengthMarker, maxMarker);
        EXPECT_LE(tag.start + tag.lengthMarker + 1, rt.text.size());
        EXPECT_NE(rt.text.at(tag.start), ' ');
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RtPlusTags, ::testing::ValuesIn(kCases), testsupport::rowName<Case>);

TEST(RtPlusArguments, SixDecimalNumbers) {
    EXPECT_EQ(rtPlusArguments({1, 22, 22}, {4, 0, 20}), "1,22,22,4,0,20");
    EXPECT_EQ(rtPlusArguments({}, {}), "0,0,0,0,0,0");
}

EncoderProfile withRadioText() {
    EncoderProfile p;
    p.radioTextCommand = "RT1=";
    p.rtPlusCommand = "RTP=";
    return p;
}

TEST(TitleLines, TitleThenRadioTextThenTagsWithTheTemplatesEqualsSignsDropped) {
    const TitleLines t = composeTitleLines("PS", "ABBA - SOS", "", "ABBA - SOS", {}, withRadioText());
    EXPECT_EQ(t.lines, (QList<QByteArray>{"PS=ABBA - SOS", "RT1=ABBA - SOS", "RTP=4,0,3,1,7,2"}));
    EXPECT_TRUE(t.withheld.isEmpty());
}

TEST(TitleLines, WithoutRadioTextCommandOnlyTheTitleAndNoTagsWithoutRadioText) {
    EXPECT_EQ(composeTitleLines("PS_TEXT", "X - Y", "", "X - Y", {}, {}).lines, QList<QByteArray>{"PS_TEXT=X - Y"});
    EncoderProfile tagsOnly;
    tagsOnly.rtPlusCommand = "RTP";
    EXPECT_EQ(composeTitleLines("PS", "X - Y", "", "X - Y", {}, tagsOnly).lines, QList<QByteArray>{"PS=X - Y"});
}

TEST(TitleLines, AnEmptyTextOnAirSendsNothingAndSaysWhy) {
    EXPECT_TRUE(composeTitleLines("PS", "", "", "", {}, withRadioText()).lines.isEmpty());
    // Only control bytes: nothing left once limited to the RDS set.
    EncoderProfile rds = withRadioText();
    rds.format.characterSet = CharacterSet::Rds;
    const TitleLines t = composeTitleLines("PS", "\x01\x02", "", "\x01\x02", plain(), rds);
    EXPECT_TRUE(t.lines.isEmpty());
    EXPECT_EQ(t.withheld, kEmptyTextWithheld);
}

TEST(TitleLines, AnAnnouncementSendsItsRadioTextAndEmptyTags) {
    EXPECT_EQ(composeAnnouncementLines("", "Flash info - 12h", {}, withRadioText()),
              (QList<QByteArray>{"RT1=FLASH INFO - 12H", "RTP=0,0,0,0,0,0"}));
    EXPECT_TRUE(composeAnnouncementLines("", "Flash", {}, {}).isEmpty());
}

} // namespace
