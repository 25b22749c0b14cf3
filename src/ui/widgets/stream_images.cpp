#include "ui/widgets/stream_images.h"

#include "ui/stream_strip.h"

#include <QFontMetrics>
#include <QPainter>

namespace imagesflux {

namespace {

// 96 dots per inch: sizes in points give the same pixels on every screen.
constexpr int pointsParMetre96 = 3780;

QImage surface(int largeur) {
    QImage image(largeur, bandeau::Cote, QImage::Format_RGB32);
    image.setDotsPerMeterX(pointsParMetre96);
    image.setDotsPerMeterY(pointsParMetre96);
    image.fill(Transparent);
    return image;
}

QFont police(const QString& famille, int taille) {
    QFont f(famille);
    f.setBold(true);
    f.setPointSize(taille);
    // The letters are copied pixel by pixel: only the two colours may be drawn.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

int TaillePolice(const QString& famille) {
    const QImage mesure = surface(1);
    int taille = 1;
    while (QFontMetrics(police(famille, taille), &mesure).height() <= bandeau::Cote)
        ++taille;
    return taille - 1;
}

QImage Bandeau(const QString& nom, const QString& famille) {
    QImage mesure = surface(1);
    const QFont f = police(famille, TaillePolice(famille));
    const QFontMetrics metriques(f, &mesure);
    const QString texte = metriques.horizontalAdvance(nom) <= bandeau::Cote ? nom : ' ' + nom + ' ';
    const int cx = metriques.horizontalAdvance(texte);
    const int cy = metriques.height();
    QImage image = surface(bandeau::Largeur(cx));
    QPainter p(&image);
    p.setFont(f);
    const int x = (image.width() - cx) / 2;
    const int y = (bandeau::Cote - cy) / 2;
    p.setPen(Ombre);
    p.drawText(x + 1, y + metriques.ascent(), texte);
    p.setPen(Qt::black);
    p.drawText(x, y - 1 + metriques.ascent(), texte);
    return image;
}

void Retirer(TImageList& liste) {
    while (liste.Count() > bandeau::PremiereImage)
        liste.Delete(bandeau::PremiereImage);
}

QByteArray Construire(const QString& nom, const QString& famille, TImageList& liste) {
    const QImage strip = Bandeau(nom, famille);
    const QRgb rouge = Transparent.rgb();
    const QList<int> decalages = bandeau::Decalages(strip.width());
    for (const int q : decalages) {
        QImage image = liste.Image(1).convertToFormat(QImage::Format_ARGB32);
        for (int j = 0; j < bandeau::Cote; ++j)
            for (int i = 0; i < bandeau::Cote; ++i)
                if (strip.pixel(q + i, j) != rouge) image.setPixel(i, j, strip.pixel(q + i, j));
        liste.Add(image, Transparent);
    }
    return bandeau::Ordre(int(decalages.size()));
}

} // namespace imagesflux
