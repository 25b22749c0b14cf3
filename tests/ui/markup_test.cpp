// The markup label's parser and layout, measured by a simple rule (each character FontSize / 2 pixels wide,
// twice that in bold), and the label drawn on an offscreen image.

#include "ui/markup.h"
#include "ui/widgets/tmarkuplabel.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class FixedMeasure : public MarkupMeasure {
public:
    void Metrics(const THTMLElement& run, int& ascent, int& height) const override {
        ascent = run.FontSize;
        height = run.FontSize + 4;
    }
    int WidthOf(const THTMLElement& run, const QByteArray& text) const override {
        return int(text.size()) * run.FontSize / 2 * ((run.FontStyle & fsBold) ? 2 : 1);
    }
};

QByteArrayList texts(const THTMLElementStack& runs) {
    QByteArrayList t;
    for (const THTMLElement& r : runs)
        t << r.Text;
    return t;
}

TEST(MarkupTest, TagsAndAttributesGiveStyledRuns) {
    const THTMLElementStack runs =
        ParseMarkup("<font face=\"Tahoma\" size=\"10\">un <b>gras</b> <I>it</i><u>s</u></font>x");
    ASSERT_EQ(texts(runs), (QByteArrayList{"un ", "gras", " ", "it", "s", "x"}));
    EXPECT_EQ(runs[0].FontName, "Tahoma");
    EXPECT_EQ(runs[0].FontSize, 10);
    EXPECT_EQ(runs[1].FontStyle, fsBold);
    EXPECT_EQ(runs[2].FontStyle, 0);
    EXPECT_EQ(runs[3].FontStyle, fsItalic);
    EXPECT_EQ(runs[4].FontStyle, fsUnderline);
    // After the font is closed: the initial style again.
    EXPECT_EQ(runs[5].FontName, "arial");
    EXPECT_EQ(runs[5].FontSize, 12);
}

TEST(MarkupTest, MalformedMarkupIsIgnoredPieceByPiece) {
    struct Case {
        QByteArray markup;
        QByteArrayList runs;
    };
    const Case cases[] = {
        {"abc <b def", {"abc "}},  // "<" without ">" ends the text
        {"a<b>", {"a", ""}},       // a final tag leaves an empty run
        {"a<blink>b", {"a", "b"}}, // unknown tag
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(ParseMarkup(c.markup)), c.runs) << c.markup.constData();
    // A closing tag with nothing saved leaves the state as it is (attributes apply on any tag)...
    EXPECT_EQ(ParseMarkup("<p size=\"14\"></b>y").last().FontSize, 14);
    // ...otherwise it takes the last saved style back.
    const THTMLElement x = ParseMarkup("<font size=\"20\"><b></i>x").last();
    EXPECT_EQ(x.FontSize, 20);
    EXPECT_EQ(x.FontStyle, 0);
    // Sizes that are not numbers keep the previous size.
    EXPECT_EQ(ParseMarkup("<font size=\"9\"><font size=\"grand\">x").last().FontSize, 9);
}

TEST(MarkupTest, ColoursByHexOrNameAndBadValuesKeepThePreviousColour) {
    struct Case {
        QByteArray value;
        bool ok;
        quint32 colour;
    };
    const Case cases[] = {
        {"#FF0000", true, 0x0000FF},
        {"#0080C0", true, 0xC08000},
        {"blue", true, 0xFF0000},
        {"BtnFace", true, 0xFF00000F},
        {"moneygreen", true, 0xC0DCC0},
        {"none", true, 0x1FFFFFFF},
        {"bleu", false, 7},
        {"#", false, 7},
        {"123456", false, 7},
    };
    for (const Case& c : cases) {
        quint32 colour = 7;
        EXPECT_EQ(ParseColor(c.value, colour), c.ok) << c.value.constData();
        EXPECT_EQ(colour, c.colour) << c.value.constData();
    }
    const THTMLElementStack runs = ParseMarkup("<font color=\"#FF0000\">a<font color=\"rouge\">b");
    EXPECT_EQ(runs[0].FontColor, 0x0000FFu);
    EXPECT_EQ(runs[1].FontColor, 0x0000FFu);
}

QList<PlacedText> layOut(const QByteArray& markup, int width) {
    THTMLElementStack runs = ParseMarkup(markup);
    MeasureElements(runs, FixedMeasure());
    return LayOutMarkup(runs, width, MarkupMargins{5, 5, 5}, FixedMeasure());
}

TEST(MarkupTest, LineBreaksAndWrapping) {
    // size 12: characters 6 pixels wide, lines 16 pixels high.
    EXPECT_EQ(layOut("un<br>deux", 200), (QList<PlacedText>{{0, "un", 5, 5}, {1, "deux", 5, 21}}));
    // Two breaks in a row make one.
    EXPECT_EQ(layOut("un<br><br>deux", 200), (QList<PlacedText>{{0, "un", 5, 5}, {1, "deux", 5, 21}}));
    // A word after a final break stands on its own line.
    EXPECT_EQ(layOut("un deux<br>fin", 200), (QList<PlacedText>{{0, "un deux", 5, 5}, {1, "fin", 5, 21}}));
    // A run longer than the line breaks after its last blank that fits: line width 100 - 5 = 95.
    EXPECT_EQ(layOut("aaaa bbbb cccc dddd", 100),
              (QList<PlacedText>{{0, "aaaa bbbb cccc ", 5, 5}, {0, "dddd", 5, 21}}));
    // Runs of one line follow each other; a bold run is wider.
    EXPECT_EQ(layOut("ab<b>cd</b>ef", 200), (QList<PlacedText>{{0, "ab", 5, 5}, {1, "cd", 17, 5}, {2, "ef", 41, 5}}));
}

TEST(MarkupTest, RunsOfDifferentSizesShareABaseline) {
    const QList<PlacedText> m = layOut("a<font size=\"20\">B</font>c<br>d", 200);
    ASSERT_EQ(m.size(), 4);
    // Ascents 12 and 20: the small runs drop by 8; the next line comes 24 pixels lower.
    EXPECT_EQ(m[0], (PlacedText{0, "a", 5, 13}));
    EXPECT_EQ(m[1], (PlacedText{1, "B", 11, 5}));
    EXPECT_EQ(m[2].y, 13);
    EXPECT_EQ(m[3], (PlacedText{3, "d", 5, 29}));
}

TEST(MarkupTest, AWordWiderThanTheLineStillEndsTheLayout) {
    const QList<PlacedText> m = layOut("abcdefghijklmnopqrstuvwxyz fin", 60);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].text, "abcdefghijklmnopqrstuvwxyz ");
    EXPECT_EQ(m[1], (PlacedText{0, "fin", 5, 21}));
    // A word too wide for what is left of a line moves to the next line.
    const QList<PlacedText> n = layOut("abcdefghij<b>ghij</b>", 100);
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(n[1], (PlacedText{1, "ghij", 5, 21}));
}

TEST(MarkupLabelTest, DrawsColouredTextOnItsBackColourAndIgnoresTheSameText) {
    TMarkupLabel label;
    label.resize(200, 60);
    label.SetBackColor(4227327);
    label.SetText("<font color=\"#0000FF\" size=\"20\"><b>WWW</b></font>\r\n  ");
    EXPECT_EQ(label.Text(), "<font color=\"#0000FF\" size=\"20\"><b>WWW</b></font>");
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    EXPECT_EQ(image.pixel(199, 59), qRgb(255, 128, 64));
    bool blue = false;
    for (int y = 0; y < 40 && !blue; ++y)
        for (int x = 0; x < 100 && !blue; ++x)
            blue = image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);
    // Setting the text it reads back parses nothing again.
    const THTMLElementStack* before = &label.Runs();
    const int size = int(label.Runs().size());
    label.SetText(label.Text());
    EXPECT_EQ(&label.Runs(), before);
    EXPECT_EQ(label.Runs().size(), size);
}

} // namespace
