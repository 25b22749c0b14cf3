#pragma once
// The one request/response exchange with the encoder: the command goes out in the line format's character
// set followed by its line end (CR LF by default), the answer is collected until the line stays silent for
// the response time-out, and its last line comes back trimmed and read in the same character set.

#include "serial/wire_text.h"

#include "serial/answerline.h"

#include <QByteArray>

class ProgramState;
class TCustomComPort;

// Returns the cleaned answer; empty, with nothing sent, when the port is closed, stored settings are being
// applied (state.ChargementEnCours) or an exchange runs already (state.ExchangeBusy). While it runs
// state.ExchangeBusy is set; it is cleared on every path. Leaves DTR and RTS raised and the read
// interval at responseTimeoutMs. The collection stops at the first silence of responseTimeoutMs, and in any
// case max(2000, 2 x responseTimeoutMs) ms after the write, so that an endless talker cannot hold the
// program. Port errors propagate as EComPort.
QByteArray EchangerCommande(TCustomComPort& port, ProgramState& state, const QByteArray& command, int responseTimeoutMs,
                            const LineFormat& format = {});

// What one exchange did, for the journal and the silence watch.
struct ExchangeResult {
    QByteArray command;
    QByteArray received;   // every byte collected, as it came
    QByteArray answer;     // the cleaned answer (LastAnswerLine of received), as Windows-1252
    qint64 durationMs = 0; // from the write to the end of the collection
    bool written = false;  // false: port closed or busy, nothing was sent
};

// EchangerCommande, keeping what was collected and how long it took.
ExchangeResult ExchangeCommandDetailed(TCustomComPort& port, ProgramState& state, const QByteArray& command,
                                       int responseTimeoutMs, const LineFormat& format = {});
