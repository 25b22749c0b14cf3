/*
 * Reads the verdict from the answer up to its first zero byte, trimmed and upper-cased: "ok\0junk"
 * gives "OK", which is Accepted.
 */
#include "serial/answer_verdict.h"

#include "core/text.h"

AnswerVerdict classifyAnswer(const QByteArray& answer) {
    const qsizetype zero = answer.indexOf('\0');
    const QByteArray word = textrules::trimmed(zero < 0 ? answer : answer.left(zero)).toUpper();
    if (word == "+" || word == "OK") return AnswerVerdict::Accepted;
    if (word == "-" || word == "!" || word == "NO") return AnswerVerdict::Refused;
    if (word == "/") return AnswerVerdict::Partial;
    return AnswerVerdict::Other;
}
