#include "serial/widgets/exchangejournalpage.h"

#include "core/apperror.h"
#include "serial/exchangejournal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

PageJournal::PageJournal(QWidget* parent) : PagePanneau(parent) {
    Journal_Vue = new QPlainTextEdit(panneau());
    Journal_Vue->setObjectName("Journal_Vue");
    Journal_Vue->setReadOnly(true);
    Journal_Vue->setMaximumBlockCount(JournalEchanges::Visibles);
    QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    police.setPixelSize(11);
    Journal_Vue->setFont(police);
    Journal_Dossier = new QPushButton(QString::fromUtf8("Ouvrir le dossier du journal"), panneau());
    Journal_Dossier->setObjectName("Journal_Dossier");
    Journal_Dossier->setEnabled(false);
    auto* colonne = new QVBoxLayout(panneau());
    colonne->addWidget(Journal_Vue, 1);
    colonne->addWidget(Journal_Dossier, 0, Qt::AlignRight);
    connect(Journal_Dossier, &QPushButton::clicked, this, [this] { guarded([this] { ouvrirDossier(); }); });
}

void PageJournal::Lier(JournalEchanges& journal) {
    journal_ = &journal;
    Journal_Vue->setPlainText(journal.Derniers().join('\n'));
    Journal_Vue->verticalScrollBar()->setValue(Journal_Vue->verticalScrollBar()->maximum());
    Journal_Dossier->setEnabled(true);
    connect(&journal, &JournalEchanges::Ajoute, this, &PageJournal::ajouter);
}

// The view follows new entries unless the user has scrolled up to read older ones. Long entries wrap: the
// window is narrow and every entry must show from its time on.
void PageJournal::ajouter(const QString& ligne) {
    QScrollBar* barre = Journal_Vue->verticalScrollBar();
    const bool enBas = barre->value() == barre->maximum();
    Journal_Vue->appendPlainText(ligne);
    if (enBas) barre->setValue(barre->maximum());
}

void PageJournal::ouvrirDossier() {
    if (!journal_ || journal_->Chemin().isEmpty()) return;
    const QString dossier = QFileInfo(QFile::decodeName(journal_->Chemin())).absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(dossier));
}
