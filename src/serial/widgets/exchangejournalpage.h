#pragma once
// Page "Journal": the last entries of the exchange journal in a read-only view that follows new entries as
// they come, and a button that opens the journal file's folder.

#include "ui/widgets/panelpage.h"

class ExchangeJournal;
class QPlainTextEdit;
class QPushButton;

class ExchangeJournalPage : public PanelPage {
    Q_OBJECT
public:
    explicit ExchangeJournalPage(QWidget* parent = nullptr);

    // Shows journal's last entries and each new one; journal must outlive the page.
    void Bind(ExchangeJournal& journal);

    QPlainTextEdit* Journal_View;
    QPushButton* Journal_Folder;

private:
    void appendLine(const QString& line);
    void openFolder();

    ExchangeJournal* journal_ = nullptr;
};
