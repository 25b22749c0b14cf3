#include "ui/widgets/timagelist.h"

#include <QPixmap>

int TImageList::Add(const QImage& image, QColor masque) {
    QImage copie = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb cache = masque.rgb();
    for (int y = 0; y < copie.height(); ++y)
        for (int x = 0; x < copie.width(); ++x)
            if ((copie.pixel(x, y) | 0xFF000000u) == (cache | 0xFF000000u) && qAlpha(copie.pixel(x, y)) != 0)
                copie.setPixel(x, y, qRgba(0, 0, 0, 0));
    images_.append(copie);
    return Count() - 1;
}

void TImageList::Delete(int n) {
    if (n >= 0 && n < Count()) images_.removeAt(n);
}

QIcon TImageList::Icone(int n) const {
    if (n < 0 || n >= Count()) return {};
    return QIcon(QPixmap::fromImage(images_.at(n)));
}
