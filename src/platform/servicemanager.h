#pragma once
// The service manager that started this process (systemd), told of the service's life through the socket it
// names in NOTIFY_SOCKET. Without one (a start by hand) every call does nothing; a socket that cannot be
// reached is ignored too: telling the manager must never stop the service.

#include <QByteArray>

namespace platform {

// "READY=1": the settings are read and the port attempt made.
void notifyReady();
// "STATUS=text" (UTF-8): one line that systemctl status shows.
void notifyStatus(const QByteArray& text);
// "WATCHDOG=1": the event loop still turns.
void notifyWatchdog();
// "STOPPING=1": the clean end has begun.
void notifyStopping();
// The watchdog period asked by the manager (WatchdogSec), in microseconds; 0 when none.
quint64 watchdogPeriodUs();

} // namespace platform
