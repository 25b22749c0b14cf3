#pragma once
// Keeps the link up when the port's device goes away by itself (adapter unplugged, encoder powered off, the
// far end of a virtual port gone): the open line is watched for a hang-up even when idle, a loss closes the
// port without it counting as the user's wish, and the same port is tried again every 2 s until it opens,
// which runs the port's usual after-open path.
//
// Window thread only. Nothing here raises: failures reach the owner through its ReconnectionObserver.

#include "serial/ecomport.h"
#include "serial/tcomport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class ProgramState;

// Who hears of a lost link and of its retries: the link supervisor in the program. None of these may raise.
class ReconnectionObserver {
public:
    virtual ~ReconnectionObserver() = default;
    // The loss was noticed; error tells how. Runs after the port has been closed.
    virtual void PortLost(const EComPort& error) = 0;
    // A retry failed; error is that attempt's error. The retries go on.
    virtual void RetryFailed(const EComPort& error) = 0;
    // The port is open again (its after-open path has run).
    virtual void PortRestored() = 0;
};

class PortReconnector : public QObject {
    Q_OBJECT

public:
    static constexpr int WatchIntervalMs = 1000; // how often an open, idle line is checked
    static constexpr int RetryIntervalMs = 2000; // how often a lost port is tried again

    // port must outlive this object or be destroyed with its owner; a link is registered on it. state must
    // outlive this object: no check runs while it holds exchanges back. observer must outlive this object.
    PortReconnector(TCustomComPort& port, const ProgramState& state, ReconnectionObserver& observer,
                    QObject* parent = nullptr);
    ~PortReconnector() override;

    // Shorter periods for tests; the program keeps the defaults.
    void setIntervals(int watchMs, int retryMs) {
        watch_.setInterval(watchMs);
        retry_.setInterval(retryMs);
    }

    // True from a loss until the port is open again or the retries are ended.
    bool Active() const { return active_; }
    // The device name that was lost.
    const QByteArray& LostPort() const { return lostPort_; }

    // Checks the open line now (after a port error, for instance); a lost device starts the retries.
    void Check();
    // Ends the retries at once (the user closed the link or chose another port).
    void Stop();
    // The port, closed, could not be opened though the user wants it open (its device is not there yet):
    // it is waited for as a lost one, error telling why.
    void WaitFor(const EComPort& error);
    // Tries the lost port at once (its device may just have appeared); nothing when no retry is running.
    void RetryNow();

signals:
    // A retry failed, after the observer heard of it (for anyone timing or counting the retries).
    void retryFailed();

private:
    void portLost(const EComPort& error);
    void retry();

    QPointer<TCustomComPort> port_;
    const ProgramState& state_;
    ReconnectionObserver& observer_;
    TComLink link_;
    QTimer watch_;
    QTimer retry_;
    bool active_ = false;
    QByteArray lostPort_;
};
