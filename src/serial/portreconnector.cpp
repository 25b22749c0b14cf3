#include "serial/portreconnector.h"

#include "core/apperror.h"
#include "core/programstate.h"

#include <cerrno>

ReconnexionPort::ReconnexionPort(TCustomComPort& port, const ProgramState& state, QObject* parent)
    : QObject(parent), port_(&port), state_(state) {
    veille_.setInterval(IntervalleVeilleMs);
    essai_.setInterval(IntervalleEssaiMs);
    connect(&veille_, &QTimer::timeout, this, [this] { guarded([this] { Verifier(); }); });
    connect(&essai_, &QTimer::timeout, this, [this] { guarded([this] { essayer(); }); });
    // The idle watch runs exactly while the port is open.
    lien_.OnConn = [this](bool connecte) { connecte ? veille_.start() : veille_.stop(); };
    port.RegisterLink(&lien_);
    if (port.Connected()) veille_.start();
}

ReconnexionPort::~ReconnexionPort() {
    if (port_) port_->UnRegisterLink(&lien_);
}

void ReconnexionPort::Verifier() {
    // Inside an exchange the line belongs to it; the exchange reports its own failures.
    if (!port_ || !port_->Connected() || state_.SavingHeld()) return;
    if (const int erreur = port_->DeviceLoss()) perte(EComPort(CE_WaitFailed, erreur));
}

void ReconnexionPort::Arreter() {
    essai_.stop();
    enCours_ = false;
}

void ReconnexionPort::perte(const EComPort& error) {
    enCours_ = true;
    portPerdu_ = port_->Port();
    try {
        port_->Close();
    } catch (const EComPort&) {
        // A device that is gone refuses the purge; the port is closed all the same.
    }
    essai_.start();
    if (OnPerte) OnPerte(error);
}

void ReconnexionPort::essayer() {
    if (!port_ || !enCours_) {
        essai_.stop();
        return;
    }
    if (port_->Connected()) { // opened by other means meanwhile
        Arreter();
        return;
    }
    try {
        port_->Open();
    } catch (const EComPort& error) {
        if (OnEchecEssai) OnEchecEssai(error);
        return;
    }
    Arreter();
    if (OnRetabli) OnRetabli();
}
