#pragma once
// The filter entries of the program's file dialogs. Each entry shows "caption (pattern)"; the pattern "*.*"
// shows every file, names without a dot included (on this system "*.*" would ask for a dot).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

struct FileFilter {
    QByteArray caption; // Windows-1252, e.g. "Tous les fichiers"
    QByteArray pattern; // e.g. "*.ini", "*.*"
};

// The pattern that selects the files: "*" for "*.*", the pattern itself otherwise.
QString EffectivePattern(const QByteArray& pattern);
// The entry's text as the dialog receives it.
QString FilterText(const FileFilter& filtre);
// Gives the dialog its entries, shown as "caption (pattern)", the first one selected.
void SetFilters(QFileDialog& dialog, const QList<FileFilter>& filters);
// The folder a file dialog opens in for a current file (file-system bytes): the folder holding it when that
// folder exists, else empty (the dialog's own default).
QString dialogStartFolder(const QByteArray& file);
// Asks for one file, which need not exist yet; a name without extension takes the default suffix. The dialog
// opens in startFolder when it is not empty. The chosen path as the file system's bytes, nothing when
// cancelled.
std::optional<QByteArray> ChooseFile(QWidget* parent, const QByteArray& title, const QList<FileFilter>& filters,
                                     const QString& suffix, const QString& startFolder = {});
