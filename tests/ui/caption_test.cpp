/*
 * DisplayedCaption turns each pair of ampersands into one, drops single ones (even at the end),
 * and converts single-byte captions to UTF-8. SetCaption shows doubled engine text as plain text.
 */
#include "core/text.h"
#include "ui/widgets/caption.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(CaptionTest, DoubledAmpersandsShowOnceAndMnemonicMarksVanish) {
    struct Row {
        const char* caption;
        const char* shown;
    };
    const Row rows[] = {
        {"ROCK && ROLL", "ROCK & ROLL"},   {"A&&&&B", "A&&B"}, {"&Quitter", "Quitter"}, {"fin&", "fin"}, {"", ""},
        {"\xC9t\xE9", "\xC3\x89t\xC3\xA9"}};
    for (const Row& r : rows)
        EXPECT_EQ(DisplayedCaption(r.caption), QString::fromUtf8(r.shown)) << r.caption;
}

TEST(CaptionTest, AnAnswerDoubledByTheEngineReadsAsItCameOnTheLabel) {
    const QByteArray answer("Rock & Roll <b>&amp;</b>");
    QLabel label;
    // Doubling then SetCaption gives back the answer unchanged, and plain text format keeps the
    // tags literal.
    SetCaption(&label, textrules::doubleAmpersands(answer));
    EXPECT_EQ(label.text(), QString::fromLatin1(answer));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}
