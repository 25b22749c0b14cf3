/*
 * Renders the stream name onto a red strip 16 pixels high, at the largest bold size that fits.
 * Build cuts the strip into 16-pixel windows at offsets from streamstrip, pastes each window's
 * non-red pixels over a copy of the plain icon and appends the frames to the image list. Remove
 * drops the images from streamstrip::FirstImage on, so a new name can be built.
 */
#include "ui/widgets/stream_images.h"

#include "ui/stream_strip.h"

#include <QFontMetrics>
#include <QPainter>

namespace streamimages {

namespace {

// 96 dots per inch: sizes in points give the same pixels on every screen.
constexpr int dotsPerMetre96 = 3780;

// RGB32 has no alpha channel, so the red fill stands for transparency, and Build later matches it
// exactly.
QImage surface(int width) {
    QImage image(width, streamstrip::Side, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMetre96);
    image.setDotsPerMeterY(dotsPerMetre96);
    image.fill(Transparent);
    return image;
}

QFont font(const QString& family, int size) {
    QFont f(family);
    f.setBold(true);
    f.setPointSize(size);
    // The letters are copied pixel by pixel: only the two colours may be drawn.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

// Grows the size until the text height exceeds 16 pixels, then steps back one. If even size 1 is
// taller than 16, the result is 0. Measuring against a 96-dpi image makes a point size give the
// same pixels on every screen.
int FontSizeFor(const QString& family) {
    const QImage measure = surface(1);
    int size = 1;
    while (QFontMetrics(font(family, size), &measure).height() <= streamstrip::Side)
        ++size;
    return size - 1;
}

QImage StripImage(const QString& name, const QString& family) {
    QImage measure = surface(1);
    const QFont f = font(family, FontSizeFor(family));
    const QFontMetrics metrics(f, &measure);
    // A name no wider than one frame is drawn alone; a wider one gets a space before and after its
    // letters.
    const QString text = metrics.horizontalAdvance(name) <= streamstrip::Side ? name : ' ' + name + ' ';
    const int cx = metrics.horizontalAdvance(text);
    const int cy = metrics.height();
    QImage image = surface(streamstrip::WidthOf(cx));
    QPainter p(&image);
    p.setFont(f);
    const int x = (image.width() - cx) / 2;
    // For example, a text height of 15 gives y = 0. The shadow is drawn at (x + 1, y) and the
    // black text at (x, y - 1), so the shadow lies one pixel right of and one below the letters.
    const int y = (streamstrip::Side - cy) / 2;
    p.setPen(Shadow);
    p.drawText(x + 1, y + metrics.ascent(), text);
    p.setPen(Qt::black);
    p.drawText(x, y - 1 + metrics.ascent(), text);
    return image;
}

void Remove(TImageList& list) {
    // Deleting at the same index shifts the later images down, so the loop clears everything from
    // FirstImage on.
    while (list.Count() > streamstrip::FirstImage)
        list.Delete(streamstrip::FirstImage);
}

QByteArray Build(const QString& name, const QString& family, TImageList& list) {
    const QImage strip = StripImage(name, family);
    const QRgb red = Transparent.rgb();
    const QList<int> offsets = streamstrip::Offsets(strip.width());
    for (const int q : offsets) {
        // Each frame starts from a fresh copy of image 1, the plain icon, which must already be in
        // the list. Only strip pixels that are not exactly red overwrite it.
        QImage image = list.Image(1).convertToFormat(QImage::Format_ARGB32);
        for (int j = 0; j < streamstrip::Side; ++j)
            for (int i = 0; i < streamstrip::Side; ++i)
                if (strip.pixel(q + i, j) != red) image.setPixel(i, j, strip.pixel(q + i, j));
        list.Add(image, Transparent);
    }
    return streamstrip::Order(int(offsets.size()));
}

} // namespace streamimages
