/*
 * Draws the program's pictures with QPainter. drawIcon paints the rounded square, with or without
 * the waves, either onto a transparent ARGB image for the full-size icon or onto a red-filled 16 x
 * 16 RGB image for the image list, where red is later masked out. The quit and copy pictures are
 * plain line drawings.
 */
#include "ui/widgets/program_images.h"

#include "ui/widgets/window_colour.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// RGB32 has no alpha channel, so the red fill is the only way these images can mark transparency;
// the list's mask turns it transparent.
QImage redBackground(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

// A rounded square in the window colour with a dark border; with two radio waves it is the program's
// picture, without them the background the stream name is drawn on, where they would blur the letters.
void drawIcon(QPainter& p, int side, bool smooth, bool waves) {
    p.setRenderHint(QPainter::Antialiasing, smooth);
    // A pen is centred on the shape's edge, so insetting the rectangle by half the pen width keeps
    // the whole border inside the image. At side 16 the border is 1 pixel and the inset is 0.5.
    const qreal border = side / 16.0;
    p.setPen(QPen(QColor(128, 40, 0), border));
    p.setBrush(windowColour());
    p.drawRoundedRect(QRectF(border / 2, border / 2, side - border, side - border), side / 5.0, side / 5.0);
    if (!waves) return;
    p.setPen(QPen(Qt::white, std::max(1.0, side / 10.0), Qt::SolidLine, smooth ? Qt::RoundCap : Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    // Both arcs share this centre near the lower left and sweep from 0 to 90 degrees (Qt counts in
    // sixteenths of a degree), so they open towards the upper right. At side 32 the radii are 9.6
    // and 17.6.
    const QPointF centre(side * 0.3, side * 0.7);
    for (const qreal r : {side * 0.3, side * 0.55})
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 90 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, side / 12.0, side / 12.0);
}

} // namespace

QImage ProgramIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawIcon(p, side, true, true);
    return image;
}

QImage FlatIconImage() {
    QImage image = redBackground(16);
    QPainter p(&image);
    drawIcon(p, 16, false, false);
    return image;
}

QImage QuitImage() {
    QImage image = redBackground(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(160, 0, 0), 2));
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
    return image;
}

QImage CopyImage() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 8, 10);
    p.drawRect(5, 4, 8, 10);
    for (int y = 7; y <= 11; y += 2)
        p.drawLine(7, y, 11, y);
    return image;
}
