/*
 * Turns the tray icon component's ApplicationWindow calls into direct Qt calls on one QWidget. An
 * event filter installed in the constructor watches that widget and tells the component when the
 * window becomes active or is minimised.
 */
#include "ui/widgets/piconewindow.h"

#include "core/apperror.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

PIconeWindow::PIconeWindow(QWidget& window, TPiconeBarreTache& picone, QObject* parent)
    : QObject(parent), window_(window), picone_(picone) {
    window_.installEventFilter(this);
}

void PIconeWindow::Restore() {
    if (window_.isMinimized()) window_.showNormal();
}

void PIconeWindow::Show() {
    window_.show();
    window_.update();
}

void PIconeWindow::Hide() {
    window_.hide();
}

void PIconeWindow::BringToFront() {
    window_.raise();
    window_.activateWindow();
}

void PIconeWindow::Flash(int durationMs) {
    QApplication::alert(&window_, durationMs);
}

void PIconeWindow::ProcessEvents() {
    QCoreApplication::processEvents();
}

// ActivationChange arrives both on gaining and on losing focus; only the gain is reported.
// Returning the base filter's result, which is false, lets the window still handle every event.
bool PIconeWindow::eventFilter(QObject* object, QEvent* event) {
    if (object == &window_) {
        if (event->type() == QEvent::ActivationChange && window_.isActiveWindow())
            guarded([this] { picone_.ApplicationActivated(); });
        if (event->type() == QEvent::WindowStateChange && window_.isMinimized())
            guarded([this] { picone_.ApplicationMinimized(); });
    }
    return QObject::eventFilter(object, event);
}
