#pragma once
// The command lists of the "Evénement" and "Commandes" pages: one encoder command per line.

#include <QByteArray>
#include <QList>

// The commands a list sends: each line trimmed of blanks at both ends, blank lines left out, in list order.
QList<QByteArray> NonEmptyCommands(const QList<QByteArray>& lines);

// The lines of a multi-line box's text (lines end with LF, CR LF or a lone CR); an empty text has no line.
QList<QByteArray> LinesOf(const QByteArray& text);
