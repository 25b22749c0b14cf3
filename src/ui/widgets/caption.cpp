/*
 * Converts caption bytes in the doubled-ampersand convention into display text and sets that text
 * on labels as plain text.
 */
#include "ui/widgets/caption.h"

#include "core/cp1252.h"

#include <QLabel>

QString DisplayedCaption(const QByteArray& caption) {
    QByteArray shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            shown.append(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            shown.append('&');
            ++i;
        }
    }
    return cp1252::toUnicode(shown);
}

void SetCaption(QLabel* label, const QByteArray& caption) {
    label->setTextFormat(Qt::PlainText);
    label->setText(DisplayedCaption(caption));
}
