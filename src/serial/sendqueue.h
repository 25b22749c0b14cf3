#pragma once
// The send queue: every command for the encoder waits here, first in first out, until it is due, then goes
// through the encoder exchange one at a time; the answer is shown where the caller asked.
//
// Runs on the window's thread. The timer step's errors go to the application-wide error handler; a command
// whose exchange failed is dropped and the queue goes on with the next one.

#include "serial/commandsink.h"
#include "serial/exchange.h"
#include "serial/exchangeobserver.h"
#include "serial/monotonicclock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class ProgramState;
class TCustomComPort;

// Receives answers for the window's controls.
class AnswerSink {
public:
    virtual ~AnswerSink() = default;
    // A label: the caption to show (its ampersands already doubled); the label's font gains bold.
    virtual void showInLabel(AnswerTarget label, const QByteArray& caption) = 0;
    // The answer box: the answer as it came.
    virtual void showInEditBox(AnswerTarget box, const QByteArray& text) = 0;
};

// The port page's values that the queue reads each time it needs them.
struct SendSettings {
    int delayMs = 0;              // "Délai avant envoi"
    int responseTimeoutMs = 100;  // "Délai réponse"
    bool responseWaitOff = false; // "Délai OFF": answers are dropped
};

struct TEnvoiDonnee {
    QByteArray Donnee;   // the command, without line end
    qint64 Echeance = 0; // due time on the queue's clock, in milliseconds
    AnswerTarget Destination = AnswerTarget::None;
};

class SendQueue : public QObject, public CommandSink {
    Q_OBJECT

public:
    // port, state, settings, sink and clock must outlive the queue; settings is read at each use; sink may be
    // null (answers are then dropped). The exchanges hold state's busy mark and refuse to start while its
    // settings are being applied.
    SendQueue(TCustomComPort& port, ProgramState& state, const SendSettings& settings, AnswerSink* sink = nullptr,
              const MonotonicClock& clock = systemMonotonicClock(), QObject* parent = nullptr);
    ~SendQueue() override;

    // Queues text, due after the send delay; does nothing once sealed. Sends nothing itself: at most it
    // starts the timer.
    void AjouterEnvoi(const QByteArray& text, AnswerTarget destination) override;
    // From now on nothing is queued (an uninstall is under way); what waits already still goes.
    void Seal() { sealed_ = true; }

    bool isEmpty() const { return FileEnvoi.isEmpty(); }
    qsizetype size() const { return FileEnvoi.size(); }
    const QList<TEnvoiDonnee>& entries() const { return FileEnvoi; }
    // Running exactly while a command waits to be sent.
    const QTimer& timer() const { return HorlogeDelai; }

    void setSink(AnswerSink* sink) { sink_ = sink; }

    // Told of every exchange that ran, before its answer is shown; none until set. observer must outlive the
    // queue or be unset first.
    void setObserver(ExchangeObserver* observer) { observer_ = observer; }

    // Drops every queued command and stops the timer (the window's creation and destruction).
    void clear();

signals:
    // The last queued command has left the queue (sent, dropped or failed), or the queue was emptied.
    void emptied();

public:
    // Shows answer at destination by the rule of the window's controls (cut at a zero byte; labels get the
    // caption with doubled ampersands, the answer box the text itself).
    static void deliver(AnswerSink& sink, AnswerTarget destination, const QByteArray& answer);

private:
    void HorlogeDelaiTimer();
    void sendHead();
    void scheduleHead();
    void nextHead();

    TCustomComPort& port_;
    ProgramState& state_;
    const SendSettings& settings_;
    AnswerSink* sink_;
    ExchangeObserver* observer_ = nullptr;
    const MonotonicClock& clock_;
    QList<TEnvoiDonnee> FileEnvoi;
    QTimer HorlogeDelai;
    bool sealed_ = false;
};
