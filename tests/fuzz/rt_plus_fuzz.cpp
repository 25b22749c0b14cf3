// RadioText and its RT+ tags: whatever the prefix, the title and the options, the text fits the 64
// characters without blanks at its ends, and each tag points inside it, at a part without blanks at its
// ends, within its marker's bits, apart from the other tag. The first byte chooses the options, a NUL
// separates the prefix from the title.

#include "fuzz_check.h"
#include "titling/radiotext.h"

namespace {

bool blank(char c) {
    return c == ' ';
}

bool fits(const RtPlusTag& tag, const QByteArray& text, int maxMarker) {
    if (tag == RtPlusTag{}) return true;
    if (tag.contentType != RtPlusTag::ItemTitle && tag.contentType != RtPlusTag::ItemArtist) return false;
    if (tag.start < 0 || tag.lengthMarker < 0 || tag.lengthMarker > maxMarker) return false;
    const qsizetype end = qsizetype(tag.start) + tag.lengthMarker + 1;
    return end <= text.size() && !blank(text.at(tag.start)) && !blank(text.at(end - 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::Options input = fuzzsupport::splitOptions(fuzzsupport::bytesOf(data, size));
    const qsizetype cut = input.text.indexOf('\0');
    const QByteArray prefix = cut < 0 ? QByteArray() : input.text.left(cut);
    const QByteArray title = cut < 0 ? input.text : input.text.mid(cut + 1);
    static const QByteArray separators[] = {" - ", "-", " / ", ""};
    RadioTextShaping shaping;
    shaping.upperCase = input.bits & 1;
    shaping.noAccents = input.bits & 2;
    shaping.cleanUp = input.bits & 4;
    shaping.characterSet = CharacterSet((input.bits >> 3) % 3);
    shaping.order = (input.bits & 32) ? RtPlusOrder::TitleFirst : RtPlusOrder::ArtistFirst;
    shaping.separator = separators[(input.bits >> 6) & 3];

    const RadioText rt = composeRadioText(prefix, title, shaping);
    FUZZ_CHECK(rt.text.size() <= RadioText::MaxLength);
    FUZZ_CHECK(rt.text.isEmpty() || (!blank(rt.text.front()) && !blank(rt.text.back())));
    FUZZ_CHECK(fits(rt.first, rt.text, RadioText::MaxLength - 1));
    FUZZ_CHECK(fits(rt.second, rt.text, 31));
    FUZZ_CHECK(rt.first != RtPlusTag{} || rt.second == RtPlusTag{});
    if (rt.second != RtPlusTag{}) {
        FUZZ_CHECK(rt.first.contentType != rt.second.contentType);
        const int firstEnd = rt.first.start + rt.first.lengthMarker + 1;
        const int secondEnd = rt.second.start + rt.second.lengthMarker + 1;
        FUZZ_CHECK(firstEnd <= rt.second.start || secondEnd <= rt.first.start);
    }
    return 0;
}
