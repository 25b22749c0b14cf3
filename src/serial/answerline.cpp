/*
 * Trimming first drops trailing CRs, so the last non-empty line is kept.
 */
#include "serial/answerline.h"

#include "core/text.h"

QByteArray LastAnswerLine(const QByteArray& collected) {
    const QByteArray text = textrules::trimmed(collected);
    return textrules::trimmed(text.mid(text.lastIndexOf('\r') + 1));
}
