/*
 * Computes the reflected CRC-32 from a 256-entry table built at compile time from polynomial
 * 0xEDB88320, and formats a value as fixed-width hexadecimal.
 */
#include "core/crc32.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable() {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

} // namespace

quint32 CRC32Chaine(const QByteArray& text) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : text)
        crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

QByteArray CRC32Hexa(quint32 value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray out(8, '0');
    // Filled from the right, so 0x1A gives "0000001A".
    for (int i = 7; i >= 0; --i, value >>= 4)
        out[i] = kDigits[value & 0xFu];
    return out;
}
