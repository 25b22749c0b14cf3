#pragma once
// Page "Journal": the last entries of the exchange journal in a read-only view that follows new entries as
// they come, and a button that opens the journal file's folder; the folder's path shows under it, and goes to
// the clipboard when no file manager takes the folder.

#include "ui/widgets/panelpage.h"

#include <QUrl>

#include <functional>

class ExchangeJournal;
class QLabel;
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
    // The journal folder's path, shown once the button was used.
    QLabel* folderLabel;
    // Hands the folder to the desktop's file manager; false when none answers (tests replace it).
    std::function<bool(const QUrl&)> openFolder;

private:
    void appendLine(const QString& line);
    void openJournalFolder();

    ExchangeJournal* journal_ = nullptr;
};
