#pragma once
// TScruteDossier walks a folder tree once and reports every file whose name matches one of its patterns and
// every subfolder it finds. The walk runs on the caller's thread and lets pending events run between entries,
// so handlers may be re-entered. Paths are file-system bytes, built with exactly one "/" between folder and
// name. A folder that does not exist or cannot be read yields nothing and no error.

#include <QByteArray>
#include <QObject>

// Matches a file name against one pattern of the system's file search: "*" stands for any run of characters,
// "?" for any one character, a final ".*" also matches a name without that part (so "*.*" matches every
// name), and ASCII letters match without regard to case, as the file search of the original platform did.
bool nameMatchesPattern(const QByteArray& name, const QByteArray& pattern);

class TScruteDossier : public QObject {
    Q_OBJECT

public:
    explicit TScruteDossier(QObject* parent = nullptr);

    // Folder where the walk starts (level 0); one trailing "/" is ignored.
    const QByteArray& Dossier() const { return dossier_; }
    void setDossier(const QByteArray& folder) { dossier_ = folder; }

    // File-name patterns separated by ";", searched one after the other.
    const QByteArray& Filtre() const { return filtre_; }
    void setFiltre(const QByteArray& filtre) { filtre_ = filtre; }

    // Whether subfolders are walked.
    bool SousDossier() const { return sousDossier_; }
    void setSousDossier(bool sousDossier) { sousDossier_ = sousDossier; }

    // Deepest level whose files are searched; subfolders of that level are still reported.
    int MaxPenetration() const { return maxPenetration_; }
    void setMaxPenetration(int maxPenetration) { maxPenetration_ = maxPenetration; }

    // Runs one complete walk: OnExecute, the reports (each folder's files pattern by pattern, then its
    // subfolders depth first, entries in the order the file system gives them), OnFinExecute.
    void Execute();

    // Run-time state for the event handlers, cleared when a walk starts.
    const QByteArray& currentFile() const { return currentFile_; }
    qint64 currentSize() const { return currentSize_; }
    qint64 currentTime() const { return currentTime_; } // last write, nanoseconds since 1970
    const QByteArray& currentFolder() const { return currentFolder_; }
    // A handler sets the stop flag to end the walk at the next entry.
    bool stopRequested() const { return stop_; }
    void requestStop() { stop_ = true; }

signals:
    void OnFichier(TScruteDossier* Sender, const QByteArray& Nom);
    void OnDossier(TScruteDossier* Sender, const QByteArray& Nom);
    void OnExecute(TScruteDossier* Sender);
    void OnFinExecute(TScruteDossier* Sender);

private:
    void walk(QByteArray folder, int level);
    void reportFiles(const QByteArray& folder);

    QByteArray dossier_{"/"};
    QByteArray filtre_{"*.*"};
    bool sousDossier_ = true;
    int maxPenetration_ = 10000;

    QByteArray currentFile_;
    qint64 currentSize_ = 0;
    qint64 currentTime_ = 0;
    QByteArray currentFolder_;
    bool stop_ = false;
};
