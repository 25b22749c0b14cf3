#pragma once
// The window colour: background of the main window, of its page panels and of the drawn tab headers.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor windowColour() {
    return QColor(255, 128, 64);
}

// Gives a widget the window colour as its filled background.
inline void paintWindowColour(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, windowColour());
    widget->setPalette(colours);
}
