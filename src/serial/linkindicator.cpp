/*
 * Keeps an on/off state that either follows a port or is set by the program. Binding creates a
 * TComLink whose one callback, chosen by signal_, feeds fromLink, and registers it on the port.
 * SetComPort pairs each bind with an unbind of the previous port. A connection to the port's
 * destroyed signal drops the link and turns the state off when the port goes first.
 */
#include "serial/linkindicator.h"

#include "serial/ecomport.h"
#include "serial/tcomport.h"

#include <QCoreApplication>

LinkIndicator::LinkIndicator(QObject* parent) : QObject(parent) {}

LinkIndicator::~LinkIndicator() {
    // Cut first so that destroying the port can no longer call back into this object; port_ is
    // null here if the port is already gone.
    disconnect(portGone_);
    if (port_ && link_) port_->UnRegisterLink(link_.get());
}

void LinkIndicator::SetComPort(TCustomComPort* port) {
    if (port == port_) return;
    unbind();
    port_ = port;
    if (port_) {
        // The link is not unregistered here because the port no longer exists.
        portGone_ = connect(port_, &QObject::destroyed, this, [this] {
            // The port took its link list with it: only forget it.
            link_.reset();
            port_ = nullptr;
            change(lsOff);
        });
        bind();
    }
}

void LinkIndicator::SetLedSignal(TComLedSignal value) {
    if (value == signal_) return;
    // Rebinding is needed because the signal decides which callback of the link is set, so unbind
    // with the old signal and bind again with the new one.
    TCustomComPort* port = port_;
    SetComPort(nullptr);
    signal_ = value;
    SetComPort(port);
}

void LinkIndicator::bind() {
    link_ = std::make_unique<TComLink>();
    auto follow = [this](bool on) { fromLink(on); };
    switch (signal_) {
    case lsConn:
        link_->OnConn = follow;
        break;
    case lsCTS:
        link_->OnCTSChange = follow;
        break;
    case lsDSR:
        link_->OnDSRChange = follow;
        break;
    case lsRLSD:
        link_->OnRLSDChange = follow;
        break;
    case lsRing:
    case lsRx:
    case lsTx:
        break; // the port reports none of these without an event watcher
    }
    port_->RegisterLink(link_.get());
    // Only lsConn can be read at bind time; the other signals start off until the port calls back.
    if (signal_ == lsConn && port_->Connected() && !port_->Loading() && !Loading) change(lsOn);
}

void LinkIndicator::unbind() {
    if (!port_) return;
    disconnect(portGone_);
    // port_ and the link are cleared before change(lsOff) emits, so receivers already see the
    // indicator unbound; the link is unregistered last and freed when it leaves scope.
    TCustomComPort* port = port_;
    port_ = nullptr;
    std::unique_ptr<TComLink> link = std::move(link_);
    change(lsOff);
    if (link) port->UnRegisterLink(link.get());
}

void LinkIndicator::SetState(TLedState value) {
    if (port_) RaiseComError(CE_LedStateFailed);
    change(value);
    if (!Loading && OnChange) OnChange(value);
}

void LinkIndicator::change(TLedState value) {
    state_ = value;
    emit stateChanged(value);
}

void LinkIndicator::fromLink(bool on) {
    change(on ? lsOn : lsOff);
    if (!Loading && OnChange) OnChange(state_);
    QCoreApplication::processEvents();
}
