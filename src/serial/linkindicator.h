#pragma once
// The behaviour of a link indicator (the widget TComLed binds to it): an on/off state that either follows a
// port through the port's link list or is set by the program.
//
// Bound to a port with lsConn, the state follows the port's connection: the port's open and close sequences
// call back here, which stores the state, runs OnChange and lets pending events run before returning (so
// queued commands may be exchanged at that point). Writing State while bound raises EComPort code 19.

#include "serial/tcomport.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

enum TLedKind { lkRedLight, lkGreenLight, lkBlueLight, lkYellowLight, lkPurpleLight, lkBulb, lkCustom };
enum TComLedSignal { lsConn, lsCTS, lsDSR, lsRLSD, lsRing, lsRx, lsTx };
enum TLedState { lsOff, lsOn };

class LinkIndicator : public QObject {
    Q_OBJECT

public:
    explicit LinkIndicator(QObject* parent = nullptr);
    // Removes its link from a port that is still there.
    ~LinkIndicator() override;

    TCustomComPort* ComPort() const { return port_; }
    // Binds (registering a link; a port already open takes the on state at once unless loading) or, with
    // nullptr, unbinds (removing the link; the state goes off without OnChange).
    void SetComPort(TCustomComPort* port);
    TComLedSignal LedSignal() const { return signal_; }
    void SetLedSignal(TComLedSignal value);
    TLedKind Kind = lkRedLight;

    TLedState State() const { return state_; }
    // Raises CE_LedStateFailed while a port is bound. Runs OnChange even when the state is unchanged.
    void SetState(TLedState value);

    // While the owner loads, state changes run no OnChange.
    bool Loading = false;
    std::function<void(TLedState)> OnChange;

signals:
    // The state was stored: repaint.
    void stateChanged(TLedState state);

private:
    void bind();
    void unbind();
    void change(TLedState value);
    void fromLink(bool on);

    QPointer<TCustomComPort> port_;
    QMetaObject::Connection portGone_;
    std::unique_ptr<TComLink> link_;
    TComLedSignal signal_ = lsConn;
    TLedState state_ = lsOff;
};
