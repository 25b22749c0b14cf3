// Text decoding of files written by other programs: any bytes decode without failing, a Windows-1252
// verdict keeps the bytes as they are, and a Windows-1252 text saved as UTF-8 or UTF-16 with its mark reads
// back as itself.

#include "core/cp1252.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"

namespace {

QByteArray utf16WithMark(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8), low = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const QByteArray decoded = textrules::decodeToWindows1252(bytes);
    if (textrules::detectEncoding(bytes) == textrules::Encoding::Windows1252) FUZZ_CHECK(decoded == bytes);
    const QString text = cp1252::toUnicode(decoded);
    FUZZ_CHECK(textrules::decodeToWindows1252("\xEF\xBB\xBF" + text.toUtf8()) == decoded);
    FUZZ_CHECK(textrules::decodeToWindows1252(utf16WithMark(text, false)) == decoded);
    FUZZ_CHECK(textrules::decodeToWindows1252(utf16WithMark(text, true)) == decoded);
    return 0;
}
