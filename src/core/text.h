#pragma once
// Text conventions of the program: texts are Windows-1252 byte strings (QByteArray), positions from 1
// where a routine speaks of positions. Only the ASCII letters a-z take part in case folding.

#include <QByteArray>

namespace textrules {

// Removes every byte from 0 to 32 at both ends.
QByteArray trimmed(const QByteArray& s);

// Upper-cases the ASCII letters a-z only; accented letters stay as they are.
QByteArray toUpperAscii(const QByteArray& s);

// Comparison that folds only the ASCII letters a-z. compareNoCase returns <0, 0 or >0.
int compareNoCase(const QByteArray& a, const QByteArray& b);
bool equalNoCase(const QByteArray& a, const QByteArray& b);

// Every "&" doubled, so that a label shows ampersands literally.
QByteArray doubleAmpersands(const QByteArray& s);

} // namespace textrules
