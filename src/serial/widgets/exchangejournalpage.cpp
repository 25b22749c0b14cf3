/*
 * Builds the journal page: a read-only fixed-font view capped at the journal's visible line count,
 * a folder button that stays disabled until Bind, and a hidden path label. Bind fills the view
 * with the latest entries and follows the journal's Added signal. The folder button goes through
 * guarded and hands the folder to openFolder, falling back to the clipboard when that fails.
 */
#include "serial/widgets/exchangejournalpage.h"

#include "core/apperror.h"
#include "serial/exchangejournal.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

// By default the desktop services open the folder; tests can swap in another function.
ExchangeJournalPage::ExchangeJournalPage(QWidget* parent) : PanelPage(parent), openFolder(&QDesktopServices::openUrl) {
    Journal_View = new QPlainTextEdit(panel());
    Journal_View->setObjectName("Journal_Vue");
    Journal_View->setReadOnly(true);
    // Once the cap is reached, appending drops the oldest block, so the view never holds more than
    // the journal's visible lines.
    Journal_View->setMaximumBlockCount(ExchangeJournal::VisibleLines);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    Journal_View->setFont(font);
    Journal_Folder = new QPushButton(QString::fromUtf8("Ouvrir le dossier du journal"), panel());
    Journal_Folder->setObjectName("Journal_Dossier");
    Journal_Folder->setEnabled(false);
    folderLabel = new QLabel(panel());
    folderLabel->setObjectName("folderLabel");
    folderLabel->setWordWrap(true);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel->setTextFormat(Qt::PlainText);
    folderLabel->hide();
    auto* column = new QVBoxLayout(panel());
    column->addWidget(Journal_View, 1);
    column->addWidget(Journal_Folder, 0, Qt::AlignRight);
    column->addWidget(folderLabel);
    connect(Journal_Folder, &QPushButton::clicked, this, [this] { guarded([this] { openJournalFolder(); }); });
}

void ExchangeJournalPage::Bind(ExchangeJournal& journal) {
    journal_ = &journal;
    Journal_View->setPlainText(journal.Latest().join('\n'));
    // After filling, the view is scrolled to the bottom, so appendLine sees it as at the bottom
    // and keeps following new entries.
    Journal_View->verticalScrollBar()->setValue(Journal_View->verticalScrollBar()->maximum());
    Journal_Folder->setEnabled(true);
    connect(&journal, &ExchangeJournal::Added, this, &ExchangeJournalPage::appendLine);
}

// The view follows new entries unless the user has scrolled up to read older ones. Long entries wrap: the
// window is narrow and every entry must show from its time on.
void ExchangeJournalPage::appendLine(const QString& line) {
    QScrollBar* bar = Journal_View->verticalScrollBar();
    // Measured before appending, because the append raises the maximum.
    const bool atBottom = bar->value() == bar->maximum();
    Journal_View->appendPlainText(line);
    if (atBottom) bar->setValue(bar->maximum());
}

void ExchangeJournalPage::openJournalFolder() {
    // Nothing happens before Bind, or while the journal has no path.
    if (!journal_ || journal_->Path().isEmpty()) return;
    const QString folder = QFileInfo(QFile::decodeName(journal_->Path())).absolutePath();
    // An empty openFolder counts as failure and takes the clipboard branch.
    if (openFolder && openFolder(QUrl::fromLocalFile(folder))) {
        folderLabel->setText(QString::fromUtf8("Dossier du journal : ") + folder);
    } else {
        // Without a file manager the path is all the user gets: ready to paste into a terminal or a dialog.
        QGuiApplication::clipboard()->setText(folder);
        folderLabel->setText(QString::fromUtf8("Aucun gestionnaire de fichiers n'a répondu. Dossier du journal "
                                               "(copié dans le presse-papiers) : ") +
                             folder);
    }
    folderLabel->show();
}
