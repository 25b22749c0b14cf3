#pragma once
// The machine's serial ports, as device paths the user recognises ("/dev/serial/by-id/usb-FTDI_…",
// "/dev/ttyS0", "/dev/ttyV0"), with what sysfs says of the adapter behind each.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

namespace platform {

// One port of the list. Texts are as the system gives them (UTF-8); empty when unknown.
struct SerialPortInfo {
    QByteArray path;       // the path to open and to store: the stable name when udev gives one
    QByteArray kernelName; // "ttyUSB0"; empty for a link to a pseudo-terminal
    QByteArray maker, model, serialNumber;
    bool operator==(const SerialPortInfo&) const = default;
};

// Terminal devices in sysTtyRoot (normally /sys/class/tty) that have a real device with a driver behind them
// (an 8250-style port only when a UART was found, that is its "type" is not 0), each once: by its link in
// devRoot/serial/by-id when udev made one, else as devRoot/name; plus the symbolic links directly in devRoot
// (normally /dev) that lead to a pseudo-terminal, as made for virtual ports. In no particular order; a root
// that cannot be read adds nothing.
QList<SerialPortInfo> listSerialPortInfo(const QByteArray& sysTtyRoot = "/sys/class/tty",
                                         const QByteArray& devRoot = "/dev");

// The paths of listSerialPortInfo.
QByteArrayList listSerialPorts(const QByteArray& sysTtyRoot = "/sys/class/tty", const QByteArray& devRoot = "/dev");

// True when path (symbolic links followed) is a character device: what a typed port path must be.
bool isCharacterDevice(const QByteArray& path);

} // namespace platform
