/*
 * Keeps commands in a first-in first-out list, each due at the time it was queued plus the send
 * delay, with one single-shot timer aimed at the head's due time. When the timer fires, the head
 * is taken off and exchanged with the port. The observer then hears of the exchange, and the
 * answer goes to the sink. The timer is then re-aimed at the new head, and emptied is emitted once
 * nothing is left.
 */
#include "serial/sendqueue.h"

#include "core/apperror.h"
#include "core/text.h"
#include "serial/exchange.h"
#include "serial/tcomport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

SendQueue::SendQueue(TCustomComPort& port, ProgramState& state, const SendSettings& settings, AnswerSink* sink,
                     const MonotonicClock& clock, QObject* parent)
    : QObject(parent), port_(port), state_(state), settings_(settings), sink_(sink), clock_(clock) {
    HorlogeDelai.setSingleShot(true);
    // A coarse timer may fire early; the head must never leave before its due time.
    HorlogeDelai.setTimerType(Qt::PreciseTimer);
    connect(&HorlogeDelai, &QTimer::timeout, this, [this] { guarded([this] { HorlogeDelaiTimer(); }); });
}

SendQueue::~SendQueue() {
    clear();
}

void SendQueue::clear() {
    HorlogeDelai.stop();
    FileEnvoi.clear();
    emit emptied();
}

void SendQueue::AjouterEnvoi(const QByteArray& text, AnswerTarget destination) {
    if (sealed_) return;
    // A copy, so that the delay and the wait-off flag of this entry come from one reading.
    const SendSettings s = settings_;
    TEnvoiDonnee entry;
    entry.Donnee = text;
    // A negative delay counts as 0: queued at 1000 with a 50 ms delay, the entry is due at 1050.
    entry.Echeance = clock_.nowMs() + std::max(0, s.delayMs);
    entry.Destination = s.responseWaitOff ? AnswerTarget::None : destination;
    FileEnvoi.append(entry);
    // While the timer runs, the new entry waits behind the head; nextHead aims the timer at it
    // later.
    if (!HorlogeDelai.isActive()) scheduleHead();
}

void SendQueue::HorlogeDelaiTimer() {
    HorlogeDelai.stop();
    try {
        sendHead();
    } catch (...) {
        nextHead(); // the failed command is gone already; the rest must not stall
        // Rethrown after rescheduling, so the guarded wrapper still reports the error.
        throw;
    }
    nextHead();
}

void SendQueue::nextHead() {
    scheduleHead();
    if (FileEnvoi.isEmpty()) emit emptied();
}

// The head leaves the queue before its exchange, so that a failing exchange drops it.
void SendQueue::sendHead() {
    if (FileEnvoi.isEmpty()) return;
    const TEnvoiDonnee head = FileEnvoi.takeFirst();
    // The head was taken off first, so a closed port still removes it from the list.
    if (!port_.Connected()) return; // a closed port drops due commands silently
    ExchangeResult exchange;
    QElapsedTimer duration;
    duration.start();
    try {
        exchange = ExchangeCommandDetailed(port_, state_, head.Donnee, settings_.responseTimeoutMs);
    } catch (const AppError& error) {
        // On failure the result is filled from what is known: the command, marked as written, and
        // the time spent.
        exchange.command = head.Donnee;
        exchange.written = true;
        exchange.durationMs = duration.elapsed();
        if (observer_) observer_->ExchangeDone(exchange, error.Message());
        throw;
    }
    if (observer_ && exchange.written) observer_->ExchangeDone(exchange, {});
    if (head.Destination != AnswerTarget::None && sink_) deliver(*sink_, head.Destination, exchange.answer);
}

void SendQueue::scheduleHead() {
    if (FileEnvoi.isEmpty()) return;
    const qint64 wait = FileEnvoi.first().Echeance - clock_.nowMs();
    // An overdue head fires after 1 ms: due at 1050 and now 1080, the wait of -30 becomes 1. The
    // upper bound keeps the wait within an int.
    HorlogeDelai.start(int(std::clamp<qint64>(wait, 1, std::numeric_limits<int>::max())));
}

void SendQueue::deliver(AnswerSink& sink, AnswerTarget destination, const QByteArray& answer) {
    // The answer is cut at its first zero byte: "OK\0xx" shows as "OK".
    const qsizetype zero = answer.indexOf('\0');
    const QByteArray shown = zero < 0 ? answer : answer.left(zero);
    if (destination == AnswerTarget::Reponse)
        sink.showInEditBox(destination, shown);
    else if (destination != AnswerTarget::None)
        sink.showInLabel(destination, textrules::doubleAmpersands(shown));
}
