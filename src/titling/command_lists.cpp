/*
 * Splits a multi-line box's text into lines and keeps, in order, the trimmed, non-blank commands a
 * list sends.
 */
#include "titling/command_lists.h"

#include "core/text.h"

QList<QByteArray> NonEmptyCommands(const QList<QByteArray>& lines) {
    QList<QByteArray> commands;
    for (const QByteArray& line : lines) {
        const QByteArray command = textrules::trimmed(line);
        if (!command.isEmpty()) commands.append(command);
    }
    return commands;
}

QList<QByteArray> LinesOf(const QByteArray& text) {
    if (text.isEmpty()) return {};
    QByteArray unified = text;
    // CR LF is replaced first so it becomes one LF, not two: "a\r\nb\rc" gives "a", "b", "c". A
    // final line end leaves an empty last line.
    unified.replace("\r\n", "\n").replace('\r', '\n');
    return unified.split('\n');
}
