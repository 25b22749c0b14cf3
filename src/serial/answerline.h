#pragma once
// Reading an encoder's answer out of the bytes collected after a command. Pure: no port, no state, so the
// parsing is tested and fuzzed on its own.

#include <QByteArray>

// The last non-empty line of what was collected, trimmed (bytes 0 to 32 removed at both ends). Lines end
// at CR; a lone LF separates nothing.
QByteArray LastAnswerLine(const QByteArray& collected);
