/*
 * Stores each added image as an ARGB32 copy in which the pixels of the mask colour are cleared,
 * and hands images out as icons by number.
 */
#include "ui/widgets/timagelist.h"

#include <QPixmap>

int TImageList::Add(const QImage& image, QColor mask) {
    QImage copyPath = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb cache = mask.rgb();
    // Alpha is forced to full on both sides, so only RGB is compared, and pixels that are already
    // fully transparent are left alone. With a red mask, an opaque (255, 0, 0) pixel becomes (0,
    // 0, 0, 0).
    for (int y = 0; y < copyPath.height(); ++y)
        for (int x = 0; x < copyPath.width(); ++x)
            if ((copyPath.pixel(x, y) | 0xFF000000u) == (cache | 0xFF000000u) && qAlpha(copyPath.pixel(x, y)) != 0)
                copyPath.setPixel(x, y, qRgba(0, 0, 0, 0));
    images_.append(copyPath);
    return Count() - 1;
}

void TImageList::Delete(int n) {
    if (n >= 0 && n < Count()) images_.removeAt(n);
}

QIcon TImageList::Icon(int n) const {
    if (n < 0 || n >= Count()) return {};
    return QIcon(QPixmap::fromImage(images_.at(n)));
}
