#pragma once
// The RDS basic character set (the table receivers use to show PS and RadioText bytes) against Unicode.
// Bytes 0x20-0x7D are ASCII except 0x24 "¤", 0x5E "―" and 0x60 "║"; 0x7E is "¯"; 0x80-0xFE hold accented
// letters and signs. Bytes below 0x20 are control codes and 0xFF is unused: they map to no character.

#include <QByteArray>
#include <QString>

#include <optional>

namespace rds_charset {

// The character a receiver shows for byte, or nothing for a control code or the unused byte.
std::optional<char32_t> toUnicode(unsigned char byte);

// The byte that shows codePoint, or nothing when the table lacks it.
std::optional<char> toByte(char32_t codePoint);

// Bytes as text; a byte without a character becomes U+FFFD.
QString decode(const QByteArray& bytes);

} // namespace rds_charset
