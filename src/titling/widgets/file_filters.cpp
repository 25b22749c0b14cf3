#include "titling/widgets/file_filters.h"

#include "core/cp1252.h"

#include <QFile>
#include <QFileDialog>

QString MotifEffectif(const QByteArray& motif) {
    return motif == "*.*" ? QStringLiteral("*") : QString::fromLatin1(motif);
}

// The dialog takes the last parenthesised group as the patterns and, with its details hidden, shows what
// stands before it: "Tous les fichiers (*.*) (*)" shows "Tous les fichiers (*.*)" and selects with "*".
QString TexteFiltre(const FiltreFichiers& filtre) {
    const QString montre = cp1252::toUnicode(filtre.legende) + " (" + QString::fromLatin1(filtre.motif) + ")";
    return montre + " (" + MotifEffectif(filtre.motif) + ")";
}

void PoserFiltres(QFileDialog& dialogue, const QList<FiltreFichiers>& filtres) {
    QStringList textes;
    for (const FiltreFichiers& filtre : filtres)
        textes.append(TexteFiltre(filtre));
    dialogue.setOption(QFileDialog::HideNameFilterDetails);
    dialogue.setNameFilters(textes);
}

std::optional<QByteArray> ChoisirFichier(QWidget* parent, const QByteArray& titre, const QList<FiltreFichiers>& filtres,
                                         const QString& suffixe) {
    QFileDialog dialogue(parent, cp1252::toUnicode(titre));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::AnyFile);
    PoserFiltres(dialogue, filtres);
    dialogue.setDefaultSuffix(suffixe);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialogue.selectedFiles().constFirst());
}
