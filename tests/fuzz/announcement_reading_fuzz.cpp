// Reading the announcement file: any bytes give an announcement without failing; the text is trimmed and
// within the settings engine's 2,047 bytes; the same text read in any of the encodings a station's tool
// may write (UTF-8 or UTF-16 with its mark) gives the same announcement; reading is a function of the bytes.

#include "core/cp1252.h"
#include "core/text_encoding.h"
#include "fuzz_check.h"
#include "titling/announcement_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const TAnnoncePrioritaire announcement = ParseAnnouncement(bytes);
    FUZZ_CHECK(announcement.information.size() <= 2047);
    if (!announcement.information.isEmpty()) {
        FUZZ_CHECK(static_cast<unsigned char>(announcement.information.front()) > 32);
        FUZZ_CHECK(static_cast<unsigned char>(announcement.information.back()) > 32);
    }
    FUZZ_CHECK(announcement.ouverture.isEmpty() && announcement.fermeture.isEmpty());
    FUZZ_CHECK(ParseAnnouncement(bytes) == announcement);
    const QByteArray text = textrules::decodeToWindows1252(bytes);
    FUZZ_CHECK(ParseAnnouncement(text) == announcement ||
               textrules::detectEncoding(text) != textrules::Encoding::Windows1252);
    FUZZ_CHECK(ParseAnnouncement("\xEF\xBB\xBF" + cp1252::toUnicode(text).toUtf8()) == ParseAnnouncement(text));
    return 0;
}
