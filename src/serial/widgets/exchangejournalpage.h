#pragma once
// Page "Journal": the last entries of the exchange journal in a read-only view that follows new entries as
// they come, and a button that opens the journal file's folder.

#include "ui/widgets/panelpage.h"

class JournalEchanges;
class QPlainTextEdit;
class QPushButton;

class PageJournal : public PagePanneau {
    Q_OBJECT
public:
    explicit PageJournal(QWidget* parent = nullptr);

    // Shows journal's last entries and each new one; journal must outlive the page.
    void Lier(JournalEchanges& journal);

    QPlainTextEdit* Journal_Vue;
    QPushButton* Journal_Dossier;

private:
    void ajouter(const QString& ligne);
    void ouvrirDossier();

    JournalEchanges* journal_ = nullptr;
};
