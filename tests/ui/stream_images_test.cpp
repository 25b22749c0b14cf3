// The stream name's frames: the strip's arithmetic on the worked examples, and the frames drawn on images.

#include "ui/stream_strip.h"
#include "ui/widgets/program_images.h"
#include "ui/widgets/stream_images.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// WidthOf rounds the text width up to whole 16-pixel frames and, once more than one frame is
// needed, adds another 16 so the text can scroll fully out: 20 becomes 32 + 16 = 48.
TEST(StreamStripTest, WidthFramesAndOrderOfTheWorkedExamples) {
    // A text 20 pixels wide: 32, plus 16 to scroll out; frames at 0, 5, ..., 30.
    EXPECT_EQ(streamstrip::WidthOf(20), 48);
    // Offsets step by 5 while a full 16-pixel window still fits in the strip: 30 + 16 = 46 fits in
    // 48, but 35 + 16 = 51 would not, so seven offsets.
    EXPECT_EQ(streamstrip::Offsets(48), (QList<int>{0, 5, 10, 15, 20, 25, 30}));
    // Seven frames are entries 2 to 8, after the two fixture images, with entry 1 shown before and
    // after them.
    EXPECT_EQ(streamstrip::Order(7), "1,2,3,4,5,6,7,8,1");
    // A name that fits one frame stays put.
    EXPECT_EQ(streamstrip::WidthOf(9), 16);
    EXPECT_EQ(streamstrip::Offsets(16), QList<int>{0});
    // A single frame is shown alone, with no entry 1 around it.
    EXPECT_EQ(streamstrip::Order(1), "2");
    EXPECT_EQ(streamstrip::WidthOf(16), 16);
    // 17 pixels need two frames (32), plus 16 to scroll out, giving 48.
    EXPECT_EQ(streamstrip::WidthOf(17), 48);
}

// The list starts with two images, so frames built from a strip are appended from entry 2 on, and
// entry 1 is the plain icon they are drawn over.
class StreamImagesTest : public testing::Test {
protected:
    void SetUp() override {
        list.Add(QuitImage(), streamimages::Transparent);
        list.Add(FlatIconImage(), streamimages::Transparent);
    }
    TImageList list;
    const QString family = "Tahoma";
};

TEST_F(StreamImagesTest, TheFontIsTheLargestBoldSizeNotTallerThanTheIcon) {
    const int size = streamimages::FontSizeFor(family);
    EXPECT_GT(size, 1);
    EXPECT_EQ(streamimages::StripImage("Radio", family).height(), 16);
    QFont largest(family);
    largest.setBold(true);
    largest.setPointSize(size + 1);
    // The metrics are taken on an image with a fixed resolution, 3780 dots per metre (about 96 per
    // inch), so the result does not depend on the screen.
    QImage measure(1, 1, QImage::Format_RGB32);
    measure.setDotsPerMeterX(3780);
    measure.setDotsPerMeterY(3780);
    EXPECT_GT(QFontMetrics(largest, &measure).height(), 16);
}

TEST_F(StreamImagesTest, TheStripHoldsBlackLettersWithTheirGreyShadowOnPureRed) {
    const QImage strip = streamimages::StripImage("RADIO", family);
    EXPECT_EQ(strip.width() % 16, 0);
    EXPECT_GT(strip.width(), 16);
    QSet<QRgb> colours;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            colours.insert(strip.pixel(x, y) | 0xFF000000u);
    // Exactly three colours means the text is drawn without any blended edge pixels.
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(100, 100, 100)}));
    // The shadow lies one pixel right and one down of a letter pixel somewhere.
    bool shadow = false;
    // The x + 1 and y + 1 bounds keep the diagonal neighbour inside the strip.
    for (int y = 0; y + 1 < strip.height() && !shadow; ++y)
        for (int x = 0; x + 1 < strip.width() && !shadow; ++x)
            shadow = strip.pixel(x, y) == qRgb(0, 0, 0) && strip.pixel(x + 1, y + 1) == qRgb(100, 100, 100);
    EXPECT_TRUE(shadow);
}

TEST_F(StreamImagesTest, OneLetterMakesOneStillFrameOnThePlainIcon) {
    EXPECT_EQ(streamimages::Build("I", family, list), "2");
    ASSERT_EQ(list.Count(), 3);
    const QImage flat = list.Image(1);
    const QImage image = list.Image(2);
    int letter = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A pixel equal to the plain icon is background; any other pixel must be a letter or
            // its shadow.
            if (image.pixel(x, y) == flat.pixel(x, y)) continue;
            ++letter;
            EXPECT_TRUE(image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(100, 100, 100));
        }
    EXPECT_GT(letter, 4);
    // The transparent corners of the plain icon stay transparent.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST_F(StreamImagesTest, ALongerNameScrollsAndTwoChangesLeaveOnlyTheNewFrames) {
    const QByteArray order = streamimages::Build("Radio Test", family, list);
    // The two fixture images are not frames.
    const int frames = list.Count() - 2;
    EXPECT_GT(frames, 1);
    EXPECT_EQ(order, streamstrip::Order(frames));
    EXPECT_EQ(frames, streamstrip::Offsets(streamimages::StripImage("Radio Test", family).width()).size());
    // Frame k is the strip from pixel 5k on, drawn over the plain icon.
    const QImage strip = streamimages::StripImage("Radio Test", family);
    for (int k = 0; k < frames; ++k)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                // Offsets step by 5, so frame k reads the strip from column 5k; pure red is the
                // key colour that lets the plain icon show through.
                const QRgb source = strip.pixel(5 * k + i, j);
                const QRgb expected = source == qRgb(255, 0, 0) ? list.Image(1).pixel(i, j) : source;
                ASSERT_EQ(list.Image(2 + k).pixel(i, j), expected) << k << " " << i << " " << j;
            }

    // Remove drops only the frames, leaving the two fixture images for the next Build.
    streamimages::Remove(list);
    EXPECT_EQ(list.Count(), 2);
    const QByteArray newer = streamimages::Build("Jazz", family, list);
    EXPECT_EQ(list.Count(), 2 + int(streamstrip::Offsets(streamimages::StripImage("Jazz", family).width()).size()));
    EXPECT_EQ(newer, streamstrip::Order(list.Count() - 2));
}

} // namespace
