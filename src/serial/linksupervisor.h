#pragma once
// The care of the link over a long run, beside the port and the send queue: a lost device retried until it
// is back (ReconnexionPort), an encoder that answers nothing noticed (SilenceEncodeur), the journal lines of
// exchanges and link events, and the built-in simulated encoder. It runs without the port page: the page
// shows Status() and the errors it is told of, and queues what it is asked to.
//
// Window thread only. Nothing here raises: failures reach the owner through the signals.

#include "serial/builtinencoder.h"
#include "serial/exchange.h"
#include "serial/portreconnector.h"
#include "serial/encodersilence.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class AppError;
class JournalEchanges;
class ProgramState;
class TCustomComPort;

// The link status shown to the user: its text (Windows-1252) and whether it is shown as an alert.
struct LinkStatus {
    QByteArray text;
    bool alert = false;
    bool operator==(const LinkStatus&) const = default;
};

class LinkSupervisor : public QObject {
    Q_OBJECT

public:
    // port and state must outlive the supervisor; a link is registered on the port.
    LinkSupervisor(TCustomComPort& port, const ProgramState& state, QObject* parent = nullptr);

    // Exchanges and link events go to journal from now on; it must outlive the supervisor.
    void LierJournal(JournalEchanges& journal);

    // "Connecté" (+ " (simulateur)", + " – sans réponse" while silent), "Reconnexion…" while a lost port is
    // retried, else "Arrêté". Alert: lost or silent.
    LinkStatus Status() const;
    // True while the open port is the built-in simulated encoder.
    bool SurSimulateur() const;
    BuiltInEncoder& Simulateur() { return simulateur_; }

    // The port was opened or closed: journalled, and the silence watch starts again.
    void PortOpenedOrClosed();
    // The send queue's report of an exchange that ran (erreur: the message of a failed one).
    void EchangeTermine(const ResultatEchange& echange, const QByteArray& erreur);
    // A port error that reached the window: journalled (unless journalled already with its exchange), and a
    // serial port error makes the open line be checked for a lost device.
    void PortError(const AppError& erreur);

    // True while a lost port is retried.
    bool Reconnecting() const { return Reconnexion.EnCours(); }
    // The user closed the link: the retries end, journalled. False when no retry was running.
    bool StopReconnection();
    // The user chose a port: the retries of another, lost port end. False when nothing was stopped.
    bool PortChosen();

    ReconnexionPort Reconnexion;
    SilenceEncodeur Silence;

signals:
    // Status() may have changed.
    void statusChanged();
    // An error of the link to show the user (a loss, or a retry failing in a new way).
    void linkError(const QByteArray& message);
    // The encoder is silent: queue the status query, its answer heard only.
    void probeWanted();
    // The encoder answers again: send it the title on air (asked outside the exchange that heard it).
    // Receivers of these signals must not raise.
    void titleWanted();

private:
    void journaliser(const QByteArray& evenement);
    void perte(const EComPort& erreur);
    void echecEssai(const EComPort& erreur);
    void retabli();
    void changementSilence(SilenceEncodeur::Changement changement);

    QPointer<TCustomComPort> port_;
    BuiltInEncoder simulateur_;
    JournalEchanges* journal_ = nullptr;
    QByteArray erreurEssai_;       // the last retry's error, shown once
    QByteArray erreurJournalisee_; // an exchange's error already in the journal with its exchange
};
