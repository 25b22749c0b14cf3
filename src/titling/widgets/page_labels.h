#pragma once
// The fixed labels of the station pages ("Evénement", "Commandes", "Annonce"): plain text in the styles the
// pages use.

#include <QByteArray>

class QLabel;

enum class LabelLook { Plain, SmallItalic, ItalicWrapped, ItalicCentredWrapped };

// A label named name showing text (Windows-1252) in the given style.
QLabel* MakeLabel(const char* name, const QByteArray& text, LabelLook style = LabelLook::Plain);
