#include "serial/portreconnector.h"

#include "core/apperror.h"
#include "core/programstate.h"

#include <cerrno>

PortReconnector::PortReconnector(TCustomComPort& port, const ProgramState& state, ReconnectionObserver& observer,
                                 QObject* parent)
    : QObject(parent), port_(&port), state_(state), observer_(observer) {
    watch_.setInterval(WatchIntervalMs);
    retry_.setInterval(RetryIntervalMs);
    connect(&watch_, &QTimer::timeout, this, [this] { guarded([this] { Check(); }); });
    connect(&retry_, &QTimer::timeout, this, [this] { guarded([this] { retry(); }); });
    // The idle watch runs exactly while the port is open.
    link_.OnConn = [this](bool connected) { connected ? watch_.start() : watch_.stop(); };
    port.RegisterLink(&link_);
    if (port.Connected()) watch_.start();
}

PortReconnector::~PortReconnector() {
    if (port_) port_->UnRegisterLink(&link_);
}

void PortReconnector::Check() {
    // Inside an exchange the line belongs to it; the exchange reports its own failures.
    if (!port_ || !port_->Connected() || state_.SavingHeld()) return;
    if (const int error = port_->DeviceLoss()) portLost(EComPort(CE_WaitFailed, error));
}

void PortReconnector::Stop() {
    retry_.stop();
    active_ = false;
}

void PortReconnector::portLost(const EComPort& error) {
    // Marked before the close, so that the close is not taken for the user's wish.
    active_ = true;
    lostPort_ = port_->Port();
    try {
        port_->Close();
    } catch (const EComPort&) {
        // A device that is gone refuses the purge; the port is closed all the same.
    }
    WaitFor(error);
}

void PortReconnector::WaitFor(const EComPort& error) {
    if (!port_) return;
    active_ = true;
    lostPort_ = port_->Port();
    retry_.start();
    observer_.PortLost(error);
}

void PortReconnector::RetryNow() {
    if (active_) retry();
}

void PortReconnector::retry() {
    if (!port_ || !active_) {
        retry_.stop();
        return;
    }
    if (port_->Connected()) { // opened by other means meanwhile
        Stop();
        return;
    }
    try {
        port_->Open();
    } catch (const EComPort& error) {
        observer_.RetryFailed(error);
        emit retryFailed();
        return;
    }
    Stop();
    observer_.PortRestored();
}
