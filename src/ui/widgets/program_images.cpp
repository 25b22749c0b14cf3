#include "ui/widgets/program_images.h"

#include "ui/widgets/window_colour.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage fondRouge(int cote) {
    QImage image(cote, cote, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

// A rounded square in the window colour with a dark border; with two radio waves it is the program's
// picture, without them the background the stream name is drawn on, where they would blur the letters.
void dessinerIcone(QPainter& p, int cote, bool lisse, bool ondes) {
    p.setRenderHint(QPainter::Antialiasing, lisse);
    const qreal bord = cote / 16.0;
    p.setPen(QPen(QColor(128, 40, 0), bord));
    p.setBrush(couleurFenetre());
    p.drawRoundedRect(QRectF(bord / 2, bord / 2, cote - bord, cote - bord), cote / 5.0, cote / 5.0);
    if (!ondes) return;
    p.setPen(QPen(Qt::white, std::max(1.0, cote / 10.0), Qt::SolidLine, lisse ? Qt::RoundCap : Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    const QPointF centre(cote * 0.3, cote * 0.7);
    for (const qreal r : {cote * 0.3, cote * 0.55})
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 90 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, cote / 12.0, cote / 12.0);
}

} // namespace

QImage IconeProgramme(int cote) {
    QImage image(cote, cote, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    dessinerIcone(p, cote, true, true);
    return image;
}

QImage ImageIconePlate() {
    QImage image = fondRouge(16);
    QPainter p(&image);
    dessinerIcone(p, 16, false, false);
    return image;
}

QImage ImageQuitter() {
    QImage image = fondRouge(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(160, 0, 0), 2));
    p.drawLine(4, 4, 11, 11);
    p.drawLine(11, 4, 4, 11);
    return image;
}

QImage ImageCopier() {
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
