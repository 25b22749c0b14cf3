/*
 * Builds the encoder command lines for a title or an announcement from an encoder profile.
 * composeTitleLines checks the text first and, when it is empty, returns only the withheld reason.
 * Otherwise it emits the title command and passes the RadioText to appendRadioText, which adds the
 * RadioText line and, when the profile names one, its RT+ line. composeAnnouncementLines uses the
 * same helper.
 */
#include "titling/titlelines.h"

#include "serial/command_name.h"

namespace {

// The profile's character set, separator and order replace the caller's, so the RadioText follows
// the encoder. Every other shaping field passes through unchanged.
RadioTextShaping withProfile(RadioTextShaping shaping, const EncoderProfile& profile) {
    shaping.characterSet = profile.format.characterSet;
    shaping.separator = profile.rtPlusSeparator;
    shaping.order = profile.rtPlusOrder;
    return shaping;
}

void appendRadioText(QList<QByteArray>& lines, const RadioText& rt, const EncoderProfile& profile) {
    const QByteArray rtName = CommandName(profile.radioTextCommand);
    if (rtName.isEmpty() || rt.text.isEmpty()) return;
    lines.append(rtName + '=' + rt.text);
    const QByteArray tagName = CommandName(profile.rtPlusCommand);
    if (!tagName.isEmpty()) lines.append(tagName + '=' + rtPlusArguments(rt.first, rt.second));
}

} // namespace

TitleLines composeTitleLines(const QByteArray& titleName, const QByteArray& normalised, const QByteArray& prefix,
                             const QByteArray& rawTitle, RadioTextShaping shaping, const EncoderProfile& profile) {
    TitleLines out;
    // The check runs on the text after it is folded to the profile's character set and trimmed. A
    // title that folds to nothing but whitespace is withheld.
    if (foldToCharacterSet(normalised, profile.format.characterSet).trimmed().isEmpty()) {
        out.withheld = kEmptyTextWithheld;
        return out;
    }
    out.lines.append(titleName + '=' + normalised);
    appendRadioText(out.lines, composeRadioText(prefix, rawTitle, withProfile(shaping, profile)), profile);
    return out;
}

QList<QByteArray> composeAnnouncementLines(const QByteArray& prefix, const QByteArray& information,
                                           RadioTextShaping shaping, const EncoderProfile& profile) {
    RadioTextShaping noSplit = withProfile(shaping, profile);
    // The separator is cleared after the profile's separator is copied in, so the profile cannot
    // bring one back.
    noSplit.separator.clear();
    QList<QByteArray> lines;
    appendRadioText(lines, composeRadioText(prefix, information, noSplit), profile);
    return lines;
}
