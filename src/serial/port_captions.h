#pragma once
// What the port list shows for each port path: the adapter's maker, model and serial number with its kernel
// name beside ("FTDI FT232R USB UART (A50285BI) – ttyUSB0"), the path itself for a port sysfs says nothing
// of, and "(absent)" after a path that is no device now (a stored port waited for). Windows-1252.

#include "platform/port_list.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

// The captions of entries, in their order, from what is known of the machine's ports. Entries that are no
// path (the built-in encoder) are shown as they are.
QByteArrayList PortCaptions(const QByteArrayList& entries, const QList<platform::SerialPortInfo>& machine);

// The same, with the machine's ports read now from the program's roots (see MachinePorts).
QByteArrayList PortCaptions(const QByteArrayList& entries);
