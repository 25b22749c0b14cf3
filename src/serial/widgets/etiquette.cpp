/*
 * Turns Windows-1252 captions in label form into shown text, and emits clicks for left releases
 * inside the label and for left double clicks.
 */
#include "serial/widgets/etiquette.h"

#include "app/cp1252.h"

#include <QMouseEvent>

QString TexteEtiquette(const QByteArray& caption) {
    QByteArray shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // Example: "a&&b" keeps one '&' and skips the second, giving "a&b"; "&Port" drops the
            // '&' and keeps 'P'; a trailing lone '&' adds nothing.
            if (i + 1 < caption.size() && caption[i + 1] == '&') shown += '&';
            ++i;
            if (i < caption.size() && caption[i] != '&') shown += caption[i];
            continue;
        }
        shown += caption[i];
    }
    return cp1252::toUnicode(shown);
}

void EtiquetteCliquable::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void EtiquetteCliquable::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}
