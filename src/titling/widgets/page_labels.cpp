/*
 * Creates a named plain-text label. Italic looks get italics, SmallItalic gets an 11-pixel size,
 * every look but SmallItalic wraps, and ItalicCentredWrapped is centred.
 */
#include "titling/widgets/page_labels.h"

#include "core/cp1252.h"

#include <QLabel>

QLabel* MakeLabel(const char* name, const QByteArray& text, LabelLook style) {
    auto* label = new QLabel(cp1252::toUnicode(text));
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (style == LabelLook::Plain) return label;
    QFont font = label->font();
    font.setItalic(true);
    if (style == LabelLook::SmallItalic) font.setPixelSize(11);
    label->setFont(font);
    label->setWordWrap(style != LabelLook::SmallItalic);
    if (style == LabelLook::ItalicCentredWrapped) label->setAlignment(Qt::AlignCenter);
    return label;
}
