#include "titling/widgets/page_labels.h"

#include "core/cp1252.h"

#include <QLabel>

QLabel* Etiquette(const char* nom, const QByteArray& texte, Style style) {
    auto* label = new QLabel(cp1252::toUnicode(texte));
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    if (style == Style::Normale) return label;
    QFont police = label->font();
    police.setItalic(true);
    if (style == Style::PetiteItalique) police.setPixelSize(11);
    label->setFont(police);
    label->setWordWrap(style != Style::PetiteItalique);
    if (style == Style::ItaliqueCentreeRepliee) label->setAlignment(Qt::AlignCenter);
    return label;
}
