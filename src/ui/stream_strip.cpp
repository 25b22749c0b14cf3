/*
 * Strip width, frame offsets and icon cycle for the scrolling stream name, computed from pixel
 * widths and image counts.
 */
#include "ui/stream_strip.h"

namespace streamstrip {

int WidthOf(int textWidth) {
    // For a text 20 pixels wide: (20 + 15) / 16 * 16 = 32, which is over 16, so the strip is 48; a
    // 10-pixel text stays at 16.
    const int rounded = (textWidth + Side - 1) / Side * Side;
    return rounded > Side ? rounded + Side : rounded;
}

QList<int> Offsets(int stripWidth) {
    QList<int> offsets;
    for (int q = 0; q + Side <= stripWidth; q += Step)
        offsets.append(q);
    return offsets;
}

QByteArray Order(int imageCount) {
    if (imageCount == 1) return QByteArray::number(FirstImage);
    QByteArray order = "1,";
    for (int i = 0; i < imageCount; ++i)
        order += QByteArray::number(FirstImage + i) + ',';
    return order + '1';
}

} // namespace streamstrip
