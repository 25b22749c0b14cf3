#pragma once
// The machine's serial ports, as device paths the user recognises ("/dev/ttyUSB0", "/dev/ttyV0").

#include <QByteArray>
#include <QByteArrayList>

namespace platform {

// Terminal devices in sysTtyRoot (normally /sys/class/tty) that have a real device with a driver behind them
// (an 8250-style port only when a UART was found, that is its "type" is not 0), plus the symbolic links
// directly in devRoot (normally /dev) that lead to a pseudo-terminal, as made for virtual ports. Names are
// devRoot + "/" + name, in no particular order; a root that cannot be read adds nothing.
QByteArrayList listSerialPorts(const QByteArray& sysTtyRoot = "/sys/class/tty", const QByteArray& devRoot = "/dev");

} // namespace platform
