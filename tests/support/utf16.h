#pragma once
// Bytes of a text in UTF-16 with its byte-order mark, as another program would write a title file.

#include <QByteArray>

#include <string>

namespace testsupport {

inline QByteArray utf16(const std::u16string& text, bool bigEndian = false) {
    QByteArray out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

} // namespace testsupport
