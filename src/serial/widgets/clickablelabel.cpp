/*
 * Turns left-button releases inside the label into clicked and left double clicks into
 * doubleClicked; the endsDoubleClick_ flag keeps the release that closes a double click from also
 * counting as a click.
 */
#include "serial/widgets/clickablelabel.h"

#include <QMouseEvent>

#include <utility>

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const bool endsDoubleClick = std::exchange(endsDoubleClick_, false);
    if (!endsDoubleClick && rect().contains(event->position().toPoint())) emit clicked();
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    endsDoubleClick_ = true;
    emit doubleClicked();
}
