#pragma once
// Keeps the link up when the port's device goes away by itself (adapter unplugged, encoder powered off, the
// far end of a virtual port gone): the open line is watched for a hang-up even when idle, a loss closes the
// port without it counting as the user's wish, and the same port is tried again every 2 s until it opens,
// which runs the port's usual after-open path.
//
// Window thread only. Nothing here raises: failures reach the owner through the callbacks.

#include "serial/ecomport.h"
#include "serial/tcomport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ProgramState;

class ReconnexionPort : public QObject {
    Q_OBJECT

public:
    static constexpr int IntervalleVeilleMs = 1000; // how often an open, idle line is checked
    static constexpr int IntervalleEssaiMs = 2000;  // how often a lost port is tried again

    // port must outlive this object or be destroyed with its owner; a link is registered on it. state must
    // outlive this object: no check runs while it holds exchanges back.
    ReconnexionPort(TCustomComPort& port, const ProgramState& state, QObject* parent = nullptr);
    ~ReconnexionPort() override;

    // Shorter periods for tests; the program keeps the defaults.
    void setIntervalles(int veilleMs, int essaiMs) {
        veille_.setInterval(veilleMs);
        essai_.setInterval(essaiMs);
    }

    // True from a loss until the port is open again or the retries are ended.
    bool EnCours() const { return enCours_; }
    // The device name that was lost.
    const QByteArray& PortPerdu() const { return portPerdu_; }

    // Checks the open line now (after a port error, for instance); a lost device starts the retries.
    void Verifier();
    // Ends the retries at once (the user closed the link or chose another port).
    void Arreter();

    // The loss was noticed; error tells how. Runs after the port has been closed.
    std::function<void(const EComPort& error)> OnPerte;
    // A retry failed; error is that attempt's error. The retries go on.
    std::function<void(const EComPort& error)> OnEchecEssai;
    // The port is open again (its after-open path has run).
    std::function<void()> OnRetabli;

private:
    void perte(const EComPort& error);
    void essayer();

    QPointer<TCustomComPort> port_;
    const ProgramState& state_;
    TComLink lien_;
    QTimer veille_;
    QTimer essai_;
    bool enCours_ = false;
    QByteArray portPerdu_;
};
