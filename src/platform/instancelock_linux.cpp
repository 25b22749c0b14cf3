#include "platform/instancelock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

int openLockFile(const QByteArray& path) {
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool tryLock(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Polls rather than blocking in flock so that a stopped holder cannot hang this start.
bool lockWithin(int fd, int waitMs) {
    QDeadlineTimer deadline(waitMs);
    while (!tryLock(fd, LOCK_EX)) {
        if (errno != EWOULDBLOCK || deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

InstanceLock::InstanceLock(const QByteArray& folder, const QByteArray& name, int gateWaitMs) {
    gateFd_ = openLockFile(folder + '/' + name + ".gate");
    if (gateFd_ >= 0 && !lockWithin(gateFd_, gateWaitMs)) {
        ::close(gateFd_);
        gateFd_ = -1;
    }
    lockFd_ = openLockFile(folder + '/' + name + ".lock");
    if (lockFd_ < 0) return;
    // Exclusive succeeds only when nobody else holds the lock; then step down to shared so that later
    // processes see it held. The step down is not atomic, which is why the gate surrounds it.
    heldElsewhere_ = !tryLock(lockFd_, LOCK_EX) && errno == EWOULDBLOCK;
    if (!tryLock(lockFd_, LOCK_SH)) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    releaseGate();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void InstanceLock::releaseGate() {
    if (gateFd_ >= 0) {
        ::close(gateFd_);
        gateFd_ = -1;
    }
}

} // namespace platform
