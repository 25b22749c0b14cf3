#pragma once
// CRC-32 of ISO-HDLC / IEEE 802.3 (zlib's), used to name each installation.

#include <QByteArray>
#include <QtGlobal>

quint32 CRC32Chaine(const QByteArray& text);

// Eight upper-case hexadecimal digits, most significant byte first.
QByteArray CRC32Hexa(quint32 value);
