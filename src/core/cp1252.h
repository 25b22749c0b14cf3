#pragma once
// Windows-1252 <-> Unicode, used only at the widget boundary. All 256 bytes map to a code point and back:
// the five bytes that Windows-1252 leaves undefined (81 8D 8F 90 9D) map to the C1 controls of the same value.

#include <QByteArray>
#include <QString>

#include <optional>

namespace cp1252 {

QString toUnicode(const QByteArray& bytes);

// Characters outside Windows-1252 become "?".
QByteArray fromUnicode(const QString& text);

// The byte of one code point, or nothing when Windows-1252 has no form for it.
std::optional<char> toByte(char32_t codePoint);

} // namespace cp1252
