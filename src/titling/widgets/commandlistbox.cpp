#include "titling/widgets/commandlistbox.h"

#include "core/cp1252.h"
#include "titling/command_lists.h"

#include <QTextBlock>
#include <QTextCursor>

BoiteCommandes::BoiteCommandes(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int ajoutes) {
        if (parProgramme_) return;
        position_ = position;
        ajoutes_ = ajoutes;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (parProgramme_) return;
        Limiter();
        emit edited(Lignes());
    });
}

QList<QByteArray> BoiteCommandes::Lignes() const {
    return LignesDe(cp1252::fromUnicode(toPlainText()));
}

void BoiteCommandes::SetLignes(const QList<QByteArray>& lignes) {
    parProgramme_ = true;
    setPlainText(cp1252::toUnicode(lignes.join('\n')));
    parProgramme_ = false;
}

int BoiteCommandes::Longueur() const {
    // The document counts one character per line break plus a final paragraph mark.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

// What goes over the limit is cut from the end of what was just typed or pasted.
void BoiteCommandes::Limiter() {
    while (Longueur() > LongueurMax && ajoutes_ > 0) {
        const int coupes = std::min(Longueur() - LongueurMax, ajoutes_);
        const int fin = position_ + ajoutes_;
        QTextCursor curseur(document());
        curseur.setPosition(fin - coupes);
        curseur.setPosition(fin, QTextCursor::KeepAnchor);
        ajoutes_ -= coupes;
        parProgramme_ = true;
        curseur.removeSelectedText();
        parProgramme_ = false;
    }
}
