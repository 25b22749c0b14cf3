#include "serial/widgets/clickablelabel.h"

#include <QMouseEvent>

#include <utility>

void EtiquetteCliquable::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const bool finDoubleClic = std::exchange(finDoubleClic_, false);
    if (!finDoubleClic && rect().contains(event->position().toPoint())) emit clicked();
}

void EtiquetteCliquable::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    finDoubleClic_ = true;
    emit doubleClicked();
}
