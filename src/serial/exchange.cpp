/*
 * Runs one command and answer exchange on the serial port. It returns an unsent result when the
 * port is closed or saving is held. Otherwise it marks the program busy for the exchange, raises
 * DTR and RTS, sets the read interval and writes the encoded command. It then collects bytes until
 * a silence or the overall cap and keeps the decoded last answer line.
 */
#include "serial/exchange.h"

#include "core/programstate.h"
#include "platform/serialstopevent.h"
#include "serial/tcomport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr int kMinimumCapMs = 2000;

// Holds the exchange's busy mark for the life of the exchange.
class BusyMark {
public:
    explicit BusyMark(ProgramState& state) : state_(state) { state_.ExchangeBusy = true; }
    // The destructor also runs when a port call throws EComPort, so ExchangeBusy is cleared on
    // every path.
    ~BusyMark() { state_.ExchangeBusy = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    ProgramState& state_;
};

QByteArray collectAnswer(TCustomComPort& port, const platform::SerialStopEvent& never, int responseTimeoutMs) {
    // A zero or negative time-out counts as 1 ms. The cap is max(2000, 2 x silence): 500 gives
    // 2000 ms, 1500 gives 3000 ms.
    const int silence = std::max(1, responseTimeoutMs);
    const QDeadlineTimer cap(std::max<qint64>(kMinimumCapMs, 2 * qint64(silence)));
    QByteArray collected;
    for (;;) {
        // Each wait is the silence or the remaining cap, whichever is shorter; once the cap is
        // spent, collection ends.
        const int wait = int(std::min<qint64>(silence, cap.remainingTime()));
        if (wait <= 0) break;
        TComEvents events{evRxChar};
        port.WaitForEvent(events, &never, wait);
        // No event means the wait ran out with no byte, which is the silence that ends the answer.
        if (events.isEmpty()) break;
        if (events.contains(evRxChar)) collected += port.ReadText(int(port.PendingInput()));
    }
    return collected;
}

} // namespace

QByteArray EchangerCommande(TCustomComPort& port, ProgramState& state, const QByteArray& command, int responseTimeoutMs,
                            const LineFormat& format) {
    return ExchangeCommandDetailed(port, state, command, responseTimeoutMs, format).answer;
}

ExchangeResult ExchangeCommandDetailed(TCustomComPort& port, ProgramState& state, const QByteArray& command,
                                       int responseTimeoutMs, const LineFormat& format) {
    ExchangeResult result;
    result.command = command;
    // Nothing is written and written stays false, so callers can tell a skipped exchange from an
    // unanswered one.
    if (!port.Connected() || state.SavingHeld()) return result;
    // Never signalled: every wait below ends by a received byte or by its time-out.
    const platform::SerialStopEvent never;
    const BusyMark busy(state);
    port.SetEvents({});
    port.FlowControl().SetControlDTR(dtrEnable);
    port.FlowControl().SetControlRTS(rtsEnable);
    port.Timeouts().SetReadInterval(responseTimeoutMs);
    QElapsedTimer duration;
    duration.start();
    port.WriteText(encodeLine(command, format));
    result.written = true;
    result.received = collectAnswer(port, never, responseTimeoutMs);
    result.answer = decodeAnswer(LastAnswerLine(result.received), format.characterSet);
    // Measured from just before the write, so it includes both the write and the collection.
    result.durationMs = duration.elapsed();
    return result;
}
