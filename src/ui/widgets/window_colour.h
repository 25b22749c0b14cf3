#pragma once
// The window colour: background of the main window, of its page panels and of the drawn tab headers.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor couleurFenetre() {
    return QColor(255, 128, 64);
}

// Gives a widget the window colour as its filled background.
inline void peindreCouleurFenetre(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette couleurs = widget->palette();
    couleurs.setColor(QPalette::Window, couleurFenetre());
    widget->setPalette(couleurs);
}
