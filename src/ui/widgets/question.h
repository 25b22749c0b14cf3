#pragma once
// The program's yes/no questions: a question box whose buttons read "Oui" and "Non" whatever translations
// the system has, "Oui" taken by Enter.

#include <QString>

class QWidget;

// True when the user answers "Oui".
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);
