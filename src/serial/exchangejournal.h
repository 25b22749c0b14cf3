#pragma once
// The exchange journal: every exchange and link event, one line each, kept in "journal.txt" in the data
// folder (UTF-8), rotated at 1 MiB into "journal.txt.1" to ".3". The last 500 entries stay in memory for the
// journal view.
//
// The window's thread only appends to a memory buffer; a writer thread of the journal's own takes the buffer
// at most once a second (and at Close or destruction) and writes it, so no exchange waits for the disk.
// Nothing is written once sealed (an uninstall is under way). Entries that cannot be written (a full disk)
// are lost, Stopped is raised once on the owner's thread, and the next entries are tried again: once a
// write works the journal goes on, after a line that says how many entries were lost. A symbolic link in the
// journal's place is never followed (writing fails instead).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class JournalWriter;

class ExchangeJournal : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 MaxSize = 1 << 20;
    static constexpr int KeptOldFiles = 3;
    static constexpr int VisibleLines = 500;
    static constexpr int WriteIntervalMs = 1000;

    explicit ExchangeJournal(QObject* parent = nullptr);
    ~ExchangeJournal() override; // writes what is pending

    // Starts writing to folder + "journal.txt" (folder ends with "/"); the file's last entries become the
    // first ones shown. Entries added before are kept and written there.
    void Open(const QByteArray& folder);
    // The journal file's path, empty until opened.
    QByteArray Path() const { return path_; }

    // One entry, without line end.
    void Add(const QString& line);
    // The last VisibleLines entries, oldest first.
    const QStringList& Latest() const { return latest_; }

    // Writes what is pending now and waits for it (the end of the program).
    void Close();
    // Drops what is pending, waits for a write under way, and writes nothing more (an uninstall is under
    // way): entries added afterwards are ignored.
    void Seal();

signals:
    void Added(const QString& line);
    // The file could not be written (message in Windows-1252); raised again only after a write worked.
    void Stopped(const QByteArray& message);

private:
    QByteArray path_;
    QStringList latest_;
    bool sealed_ = false;
    std::unique_ptr<JournalWriter> writer_;
};

// Paths of the journal and its rotated files, for the uninstall: "journal.txt", then ".1" to ".3".
QList<QByteArray> JournalFiles(const QByteArray& folder);
