#pragma once
// The command lines one title produces with an encoder profile: the title command (name "=" text), then,
// when the profile names them, the RadioText and its RT+ tags. Nothing at all when the text to send is empty
// once limited to the profile's character set: an empty text would blank what listeners see. Pure.

#include "serial/encoderprofile.h"
#include "titling/radiotext.h"

#include <QByteArray>
#include <QList>

struct TitleLines {
    QList<QByteArray> lines; // Windows-1252 commands without line end, in sending order
    QByteArray withheld;     // why nothing is sent (empty when lines are sent)
};

// The reason shown when an empty text is withheld.
inline constexpr const char* kEmptyTextWithheld = "(texte vide : rien n'est envoy\xE9)";

// titleName: the title command's name. normalised: the title text as the title flow made it (prefix and
// options). shaping: the options for the RadioText; its character set, separator and order are the profile's.
TitleLines composeTitleLines(const QByteArray& titleName, const QByteArray& normalised, const QByteArray& prefix,
                             const QByteArray& rawTitle, RadioTextShaping shaping, const EncoderProfile& profile);

// The lines that go with an announcement text: its RadioText and empty RT+ tags, so that receivers drop the
// song's tags; none when the profile names no RadioText command.
QList<QByteArray> composeAnnouncementLines(const QByteArray& prefix, const QByteArray& information,
                                           RadioTextShaping shaping, const EncoderProfile& profile);
