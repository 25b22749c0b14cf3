#pragma once
// The care of the link over a long run, beside the port and the send queue: a lost device retried until it
// is back (PortReconnector), an encoder that answers nothing noticed (EncoderSilence), the journal lines of
// exchanges and link events, and the built-in simulated encoder. It runs without the port page: the page
// shows Status() and the errors it is told of, and queues what it is asked to.
//
// Window thread only. Nothing here raises: failures reach the owner through the signals.

#include "serial/builtinencoder.h"
#include "serial/encodersilence.h"
#include "serial/exchange.h"
#include "serial/exchangeobserver.h"
#include "serial/portreconnector.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class AppError;
class ExchangeJournal;
class ProgramState;
class TCustomComPort;

// The link status shown to the user: its text (Windows-1252) and whether it is shown as an alert.
struct LinkStatus {
    QByteArray text;
    bool alert = false;
    bool operator==(const LinkStatus&) const = default;
};

class LinkSupervisor : public QObject, public ExchangeObserver, private ReconnectionObserver, private SilenceObserver {
    Q_OBJECT

public:
    // port and state must outlive the supervisor; a link is registered on the port.
    LinkSupervisor(TCustomComPort& port, const ProgramState& state, QObject* parent = nullptr);

    // Exchanges and link events go to journal from now on; it must outlive the supervisor.
    void BindJournal(ExchangeJournal& journal);

    // "Connecté" (+ " (simulateur)", + " – sans réponse" while silent), "Reconnexion…" while a lost port is
    // retried, else "Arrêté". Alert: lost or silent.
    LinkStatus Status() const;
    // True while the open port is the built-in simulated encoder.
    bool UsesSimulator() const;
    BuiltInEncoder& BuiltIn() { return simulator_; }

    // The port was opened or closed: journalled, and the silence watch starts again.
    void PortOpenedOrClosed();
    // ExchangeObserver: the send queue's report of an exchange that ran (error: the message of a failed one).
    void ExchangeDone(const ExchangeResult& exchange, const QByteArray& error) override;
    // A port error that reached the window: journalled (unless journalled already with its exchange), and a
    // serial port error makes the open line be checked for a lost device.
    void PortError(const AppError& error);

    // True while a lost port is retried.
    bool Reconnecting() const { return Reconnection.Active(); }
    // The user closed the link: the retries end, journalled. False when no retry was running.
    bool StopReconnection();
    // The user chose a port: the retries of another, lost port end. False when nothing was stopped.
    bool PortChosen();
    // An event of the link that others notice (an answer refusing a command): journalled like the
    // supervisor's own.
    void JournalEvent(const QByteArray& event) { logEvent(event); }
    // Opens the port the user left open at the last run. A port that will not open (its device absent at
    // start, a bridge not started yet) is not replaced by another: it is retried as a lost link is, with the
    // same journal lines and status, and opens as soon as it can.
    void OpenStoredPort();
    // The machine's ports changed: a lost port is tried at once rather than at the next retry.
    void PortsChanged();

    PortReconnector Reconnection;
    EncoderSilence Silence;

signals:
    // Status() may have changed.
    void statusChanged();
    // An error of the link to show the user (a loss, or a retry failing in a new way), with its cause.
    void linkError(const QByteArray& message);
    // The encoder is silent: queue the status query, its answer heard only.
    void probeWanted();
    // The encoder answers again: send it the title on air (asked outside the exchange that heard it).
    void titleWanted();
    // An exchange that ran without error, after its journal line: what its answer says of the command is for
    // the port page to show. Receivers of these signals must not raise.
    void answerHeard(const ExchangeResult& exchange);
    // Every exchange the queue reported, failed or not (error: its message), after the supervisor's own care.
    void exchangeDone(const ExchangeResult& exchange, const QByteArray& error);

private:
    void logEvent(const QByteArray& event);
    // ReconnectionObserver: the retries' events, journalled and told to the page.
    void PortLost(const EComPort& error) override;
    void RetryFailed(const EComPort& error) override;
    void PortRestored() override;
    // SilenceObserver: asks the page for the probe while the port is open.
    void ProbeDue() override;
    void silenceChanged(EncoderSilence::Change change);

    QPointer<TCustomComPort> port_;
    BuiltInEncoder simulator_;
    ExchangeJournal* journal_ = nullptr;
    QByteArray retryError_;     // the last retry's error, shown once
    QByteArray journaledError_; // an exchange's error already in the journal with its exchange
};
