#include "titling/radiotext.h"

#include "core/text.h"
#include "titling/normaliser.h"

#include <algorithm>

namespace {

constexpr int kSecondTagMaxLength = 32;

QByteArray onAir(const QByteArray& text, const RadioTextShaping& s) {
    return foldToCharacterSet(NormaliserTitre(text, s.upperCase, s.noAccents, s.cleanUp, false), s.characterSet);
}

// Where the on-air text of head + anything would continue: head normalised and folded with its leading
// blanks dropped but its trailing ones kept. Each normalising and folding step reads the text from left to
// right without looking ahead, so a following text never changes what head became; a plain letter after it
// keeps its trailing blanks from the trim.
qsizetype endOf(const QByteArray& head, const RadioTextShaping& s) {
    return onAir(head + 'x', s).size() - 1;
}

struct Span {
    qsizetype begin = 0, end = 0;
    qsizetype length() const { return end - begin; }
};

// The span inside text, cut at its end and without blanks at either side.
Span fitted(Span span, const QByteArray& text) {
    span.end = std::min(span.end, text.size());
    while (span.begin < span.end && text.at(span.begin) == ' ')
        ++span.begin;
    while (span.end > span.begin && text.at(span.end - 1) == ' ')
        --span.end;
    return span;
}

RtPlusTag tagOf(int contentType, const Span& span, qsizetype maxLength) {
    if (span.length() <= 0) return {};
    return {contentType, int(span.begin), int(std::min(span.length(), maxLength) - 1)};
}

} // namespace

RadioText composeRadioText(const QByteArray& prefix, const QByteArray& rawTitle, const RadioTextShaping& shaping) {
    RadioText rt;
    rt.text = textrules::trimmed(onAir(prefix + rawTitle, shaping).left(RadioText::MaxLength));
    const qsizetype at = shaping.separator.isEmpty() ? -1 : rawTitle.indexOf(shaping.separator);
    if (at < 0) return rt;
    const QByteArray before = prefix + rawTitle.left(at);
    const Span first = fitted({endOf(prefix, shaping), endOf(before, shaping)}, rt.text);
    const Span second =
        fitted({endOf(before + shaping.separator, shaping), endOf(prefix + rawTitle, shaping)}, rt.text);
    const bool artistFirst = shaping.order == RtPlusOrder::ArtistFirst;
    const int firstType = artistFirst ? RtPlusTag::ItemArtist : RtPlusTag::ItemTitle;
    const int secondType = artistFirst ? RtPlusTag::ItemTitle : RtPlusTag::ItemArtist;
    const bool swap = second.length() > first.length();
    rt.first = swap ? tagOf(secondType, second, RadioText::MaxLength) : tagOf(firstType, first, RadioText::MaxLength);
    rt.second = swap ? tagOf(firstType, first, kSecondTagMaxLength) : tagOf(secondType, second, kSecondTagMaxLength);
    if (rt.first == RtPlusTag{}) std::swap(rt.first, rt.second);
    return rt;
}

QByteArray rtPlusArguments(const RtPlusTag& first, const RtPlusTag& second) {
    QByteArray out;
    for (const RtPlusTag& tag : {first, second})
        for (const int n : {tag.contentType, tag.start, tag.lengthMarker})
            out += (out.isEmpty() ? "" : ",") + QByteArray::number(n);
    return out;
}
