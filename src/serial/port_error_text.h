#pragma once
// A port error as the port page shows it: the cause in French words first, when the system said why
// ("Périphérique absent", "Accès refusé : ajoutez l'utilisateur au groupe dialout …"), then the error's own
// message with its number, which the journal keeps alone. Windows-1252.

#include "serial/ecomport.h"

#include <QByteArray>

// The cause of a system error number (errno) in words; empty for a number we have no words for.
// group: the group that owns serial devices here, named in the advice for a denied access.
QByteArray SystemErrorCause(int error, const QByteArray& group);

// "<cause> – <message>", or the message alone when the cause is unknown.
QByteArray PortErrorText(const EComPort& error, const QByteArray& group);

// The group owning devicePath, "dialout" when it cannot be read or is root (the usual owner of serial
// devices on Debian).
QByteArray SerialDeviceGroup(const QByteArray& devicePath);
