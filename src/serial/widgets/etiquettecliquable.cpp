/*
 * Emits clicked for a left release inside the label and doubleClicked for each left double click;
 * the release that ends a double click emits clicked as well.
 */
#include "serial/widgets/etiquettecliquable.h"

#include <QMouseEvent>

void EtiquetteCliquable::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void EtiquetteCliquable::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}
