#include "platform/servicemanager.h"

#include <systemd/sd-daemon.h>

namespace platform {

namespace {

void notify(const QByteArray& state) {
    // The environment is kept (0): a helper started later may need NOTIFY_SOCKET too. Failures are ignored.
    sd_notify(0, state.constData());
}

} // namespace

void notifyReady() {
    notify("READY=1");
}

void notifyStatus(const QByteArray& text) {
    QByteArray line = text;
    line.replace('\n', ' ');
    notify("STATUS=" + line);
}

void notifyWatchdog() {
    notify("WATCHDOG=1");
}

void notifyStopping() {
    notify("STOPPING=1");
}

quint64 watchdogPeriodUs() {
    uint64_t period = 0;
    return sd_watchdog_enabled(0, &period) > 0 ? period : 0;
}

} // namespace platform
