#pragma once
// The RadioText of a title as listeners' receivers get it, and the two RadioText+ (RT+) tags that point at the
// artist and the title inside it. Pure: no state, never fails; every input is acceptable.
//
// The text is the prefix and the raw title normalised (the title page's options, no 64-character cut of its
// own), limited to the encoder's character set, then cut at 64 characters and trimmed. The raw title (never
// the prefix) is split at the first separator; each tag holds its part's place in that text: start from 0,
// length marker = length - 1, in characters. The longer part goes first, since the second tag's marker has 5
// bits (a part longer than 32 characters is shortened there). A part cut away by the 64-character limit, an
// empty part, or a title without the separator gives an empty tag (type 0, start 0, marker 0).

#include "serial/encoderprofile.h"

#include <QByteArray>

struct RtPlusTag {
    static constexpr int ItemTitle = 1;
    static constexpr int ItemArtist = 4;
    int contentType = 0;
    int start = 0;
    int lengthMarker = 0;
    bool operator==(const RtPlusTag&) const = default;
};

// How the text is shaped: three of the title page's options, the character set and the split.
struct RadioTextShaping {
    bool upperCase = true;
    bool noAccents = true;
    bool cleanUp = true;
    CharacterSet characterSet = CharacterSet::Windows1252;
    QByteArray separator = " - ";
    RtPlusOrder order = RtPlusOrder::ArtistFirst;
};

struct RadioText {
    static constexpr qsizetype MaxLength = 64;
    // As on air, still Windows-1252: each byte is one character of the set (see foldToCharacterSet).
    QByteArray text;
    RtPlusTag first, second;
};

RadioText composeRadioText(const QByteArray& prefix, const QByteArray& rawTitle, const RadioTextShaping& shaping);

// "t1,s1,l1,t2,s2,l2" in decimal, as RT+ commands take them.
QByteArray rtPlusArguments(const RtPlusTag& first, const RtPlusTag& second);
