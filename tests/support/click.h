#pragma once
// A left click in the middle of a widget, delivered as the press and release the user's mouse makes.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

inline void click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

} // namespace testsupport
