#pragma once
// The window colour: background of the main window, of its page panels and of the drawn tab headers.

#include <QColor>

inline QColor couleurFenetre() {
    return QColor(255, 128, 64);
}
