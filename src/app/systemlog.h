#pragma once
// Lines for the system journal: one event a line on standard error, led by the syslog priority ("<3>" to
// "<7>") that journald reads from a service's output.

#include <QByteArray>
#include <QString>

namespace systemlog {

enum Priority { Error = 3, Warning = 4, Notice = 5, Info = 6, Debug = 7 };

// "<priority>" + text in UTF-8 + "\n"; a line break inside text becomes a space, so that one event stays one
// line.
QByteArray Line(Priority priority, const QString& text);

// The priority of an exchange journal line: a link or source event ("* ") a notice, a failed exchange
// ("! " in place of "< ") a warning, an exchange that ran information.
Priority OfJournalLine(const QString& line);

// Writes Line(priority, text) to standard error at once, whatever the buffering of the stream.
void Write(Priority priority, const QString& text);

} // namespace systemlog
