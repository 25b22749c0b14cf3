#pragma once
// The command name of a template: the name every encoder command is built on (name "=" text, name "?",
// the bare name).

#include <QByteArray>

// Blanks trimmed at both ends, then one trailing "=" removed.
QByteArray CommandName(const QByteArray& pattern);
