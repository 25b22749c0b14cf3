#pragma once
// Processes of this machine: this one, and programs started to outlive it.

#include <QByteArray>
#include <QList>

namespace platform {

// This process's identifier.
qint64 currentProcessId();

// True while the process pid runs (a process that has ended but was not yet reaped counts as ended).
bool processRuns(qint64 pid);

// Starts arguments[0] (a path) with the given arguments, in a session of its own, with folder as its current
// folder, standard input and output on /dev/null, no other descriptor of this process, default signal
// handling and no blocked signal. It is not waited for and outlives this process. False when it could not
// be started.
bool startDetached(const QList<QByteArray>& arguments, const QByteArray& folder);

// text as one word of a /bin/sh command line, between single quotes: every byte is taken literally, so that
// nothing in it (quotes, $, `, ;, newlines, backslashes) can expand or start a command.
QByteArray shellQuote(const QByteArray& text);

} // namespace platform
