#pragma once
// The per-name instance lock: a lock file held with flock for the life of the process.
//
// Every running process of the program holds the lock shared, so the lock "exists" for as long as any of
// them runs (like a named mutex that stays while any handle is open). Whether another process already holds
// it is decided under a short exclusive gate (a second lock file), which also lets the caller finish setting
// up its hand-off endpoint before a racing start looks for it.

#include <QByteArray>

namespace platform {

class InstanceLock {
public:
    // Takes the gate <folder>/<name>.gate (waiting at most gateWaitMs; a holder that never lets go is then
    // ignored), then the lock <folder>/<name>.lock. Failures to create either file count as "not held".
    InstanceLock(const QByteArray& folder, const QByteArray& name, int gateWaitMs = 5000);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another live process held the lock when this object was created.
    bool heldElsewhere() const { return heldElsewhere_; }
    // True while this object holds the lock (shared).
    bool holding() const { return lockFd_ >= 0; }

    // Lets other starts decide. Called once setup is done; also done by the destructor.
    void releaseGate();

private:
    int gateFd_ = -1;
    int lockFd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace platform
