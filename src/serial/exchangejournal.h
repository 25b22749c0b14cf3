#pragma once
// The exchange journal: every exchange and link event, one line each, kept in "journal.txt" in the data
// folder (UTF-8), rotated at 1 MiB into "journal.txt.1" to ".3". The last 500 entries stay in memory for the
// journal view.
//
// The window's thread only appends to a memory buffer; a writer thread of the journal's own takes the buffer
// at most once a second (and at Fermer or destruction) and writes it, so no exchange waits for the disk.
// Nothing is written once sealed (an uninstall is under way). A file that cannot be written stops the journal for the
// rest of the run, and Interrompu is raised once, on the owner's thread.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class EcrivainJournal;

class JournalEchanges : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 TailleMax = 1 << 20;
    static constexpr int Anciens = 3;
    static constexpr int Visibles = 500;
    static constexpr int IntervalleEcritureMs = 1000;

    explicit JournalEchanges(QObject* parent = nullptr);
    ~JournalEchanges() override; // writes what is pending

    // Starts writing to dossier + "journal.txt" (dossier ends with "/"); the file's last entries become the
    // first ones shown. Entries added before are kept and written there.
    void Ouvrir(const QByteArray& dossier);
    // The journal file's path, empty until opened.
    QByteArray Chemin() const { return chemin_; }

    // One entry, without line end.
    void Ajouter(const QString& ligne);
    // The last Visibles entries, oldest first.
    const QStringList& Derniers() const { return derniers_; }

    // Writes what is pending now and waits for it (the end of the program).
    void Fermer();
    // Drops what is pending, waits for a write under way, and writes nothing more (an uninstall is under
    // way): entries added afterwards are ignored.
    void Seal();

signals:
    void Ajoute(const QString& ligne);
    // The file could not be written (message in Windows-1252); nothing more is written.
    void Interrompu(const QByteArray& message);

private:
    QByteArray chemin_;
    QStringList derniers_;
    bool sealed_ = false;
    std::unique_ptr<EcrivainJournal> ecrivain_;
};

// Paths of the journal and its rotated files, for the uninstall: "journal.txt", then ".1" to ".3".
QList<QByteArray> FichiersJournal(const QByteArray& dossier);
