#pragma once
// The fixed labels of the station pages ("Evénement", "Commandes", "Annonce"): plain text in the styles the
// pages use.

#include <QByteArray>

class QLabel;

enum class Style { Normale, PetiteItalique, ItaliqueRepliee, ItaliqueCentreeRepliee };

// A label named nom showing texte (Windows-1252) in the given style.
QLabel* Etiquette(const char* nom, const QByteArray& texte, Style style = Style::Normale);
