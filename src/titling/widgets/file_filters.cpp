/*
 * Builds the filter strings for the file dialogs and the dialog used to choose one file.
 * ChooseFile titles the dialog and hands the filters to SetFilters, which turns each one into
 * FilterText. It returns the first selected path converted back to file-system bytes.
 */
#include "titling/widgets/file_filters.h"

#include "core/cp1252.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

QString EffectivePattern(const QByteArray& pattern) {
    // Only the exact pattern "*.*" is widened. Any other pattern, "*.ini" for one, is passed
    // through as Latin-1.
    return pattern == "*.*" ? QStringLiteral("*") : QString::fromLatin1(pattern);
}

// The dialog takes the last parenthesised group as the patterns and, with its details hidden, shows what
// stands before it: "Tous les fichiers (*.*) (*)" shows "Tous les fichiers (*.*)" and selects with "*".
QString FilterText(const FileFilter& filtre) {
    const QString shows = cp1252::toUnicode(filtre.caption) + " (" + QString::fromLatin1(filtre.pattern) + ")";
    return shows + " (" + EffectivePattern(filtre.pattern) + ")";
}

void SetFilters(QFileDialog& dialog, const QList<FileFilter>& filters) {
    QStringList texts;
    for (const FileFilter& filtre : filters)
        texts.append(FilterText(filtre));
    // With HideNameFilterDetails, the list shows only the text before the last parenthesised
    // group, that is, the caption with its pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(texts);
}

QString dialogStartFolder(const QByteArray& file) {
    if (file.isEmpty()) return {};
    // The path "dir/titre.txt" gives the absolute path of "dir", which is returned only when that
    // folder exists. A relative name resolves against the current directory.
    const QFileInfo folder(QFileInfo(QFile::decodeName(file)).absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

std::optional<QByteArray> ChooseFile(QWidget* parent, const QByteArray& title, const QList<FileFilter>& filters,
                                     const QString& suffix, const QString& startFolder) {
    QFileDialog dialog(parent, cp1252::toUnicode(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetFilters(dialog, filters);
    dialog.setDefaultSuffix(suffix);
    if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
    // AnyFile lets a name that does not exist yet be returned. An accepted dialog with no
    // selection counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst());
}
