#include "serial/exchangejournal.h"

#include "core/cp1252.h"
#include "platform/files.h"
#include "serial/journal_line.h"

#include <QDateTime>

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr qsizetype kMaxPending = 4 << 20; // entries waiting for a file that is not there yet
constexpr qint64 kMaxTailRead = 256 << 10;

QByteArray oldName(const QByteArray& path, int rank) {
    return path + '.' + QByteArray::number(rank);
}

// journal.txt.2 -> .3, .1 -> .2, journal.txt -> .1; the oldest is replaced.
void rotate(const QByteArray& path) {
    for (int rank = ExchangeJournal::KeptOldFiles - 1; rank >= 1; --rank)
        std::rename(oldName(path, rank).constData(), oldName(path, rank + 1).constData());
    std::rename(path.constData(), oldName(path, 1).constData());
}

bool appendToFile(const QByteArray& path, QByteArrayView data) {
    return platform::appendToFile(path, data);
}

// Whole lines go to the current file while it stays within MaxSize, the rest to fresh ones after turning
// over; a single line longer than that goes alone into a file of its own.
bool write(const QByteArray& path, QByteArrayView data) {
    while (!data.isEmpty()) {
        const qint64 size = QFile(QFile::decodeName(path)).size();
        const qint64 place = ExchangeJournal::MaxSize - size;
        qsizetype part = data.size();
        if (part > place) {
            part = data.first(std::max<qint64>(0, place)).lastIndexOf('\n') + 1;
            if (part == 0 && size > 0) {
                rotate(path);
                continue;
            }
            if (part == 0) part = data.indexOf('\n') + 1;
            if (part == 0) part = data.size();
        }
        if (!appendToFile(path, data.first(part))) return false;
        data = data.sliced(part);
    }
    return true;
}

QStringList lastLines(const QByteArray& path) {
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 start = std::max<qint64>(0, file.size() - kMaxTailRead);
    file.seek(start);
    QByteArray end = file.readAll();
    if (start > 0) end.remove(0, end.indexOf('\n') + 1); // a cut line is dropped
    QStringList lines = QString::fromUtf8(end).split('\n', Qt::SkipEmptyParts);
    if (lines.size() > ExchangeJournal::VisibleLines)
        lines.erase(lines.begin(), lines.end() - ExchangeJournal::VisibleLines);
    return lines;
}

} // namespace

// The writer thread: waits for entries, lets them gather for up to a second, writes them.
class JournalWriter {
public:
    explicit JournalWriter(ExchangeJournal& journal) : journal_(journal), thread_([this] { run(); }) {}
    ~JournalWriter() {
        {
            std::lock_guard locker(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void setPath(const QByteArray& path) {
        {
            std::lock_guard locker(mutex_);
            path_ = path;
        }
        wake_.notify_all();
    }

    void appendLine(const QByteArray& line) {
        std::lock_guard locker(mutex_);
        if (pending_.size() > kMaxPending) {
            ++lost_;
            return;
        }
        const bool first = pending_.isEmpty();
        pending_ += line;
        if (first) wake_.notify_all();
    }

    // Drops what is pending; returns once a write under way has ended.
    void seal() {
        std::unique_lock locker(mutex_);
        pending_.clear();
        done_.wait(locker, [this] { return !active_; });
    }

    void flush() {
        std::unique_lock locker(mutex_);
        now_ = true;
        wake_.notify_all();
        done_.wait(locker, [this] { return !now_ && !active_; });
    }

private:
    bool toWrite() const { return !pending_.isEmpty() && !path_.isEmpty(); }

    void run() {
        std::unique_lock locker(mutex_);
        for (;;) {
            wake_.wait(locker, [this] { return stop_ || now_ || toWrite(); });
            if (!stop_ && !now_)
                wake_.wait_for(locker, std::chrono::milliseconds(ExchangeJournal::WriteIntervalMs),
                               [this] { return stop_ || now_; });
            QByteArray data = path_.isEmpty() ? QByteArray() : std::exchange(pending_, {});
            const bool resuming = stopped_ && !data.isEmpty();
            if (resuming) data.prepend(resumeLine());
            const QByteArray path = path_;
            now_ = false;
            active_ = true;
            locker.unlock();
            const bool failure = !data.isEmpty() && !write(path, data);
            locker.lock();
            active_ = false;
            if (failure) {
                interrupt(path, data.count('\n') - (resuming ? 1 : 0));
            } else if (resuming) {
                stopped_ = false;
                lost_ = 0;
            }
            done_.notify_all();
            if (stop_) return;
        }
    }

    // Called with the lock held. The entries that could not be written are lost (counted for the line that
    // marks the gap); the next ones are tried again at the next write, so the journal resumes by itself once
    // the disk has room again. The owner hears of it once per interruption.
    void interrupt(const QByteArray& path, qsizetype lines) {
        lost_ += lines;
        if (std::exchange(stopped_, true)) return;
        const QByteArray message = "Journal des \xE9"
                                   "changes arr\xEAt\xE9 : impossible d'\xE9"
                                   "crire dans " +
                                   cp1252::fromUnicode(QFile::decodeName(path));
        ExchangeJournal* journal = &journal_;
        QMetaObject::invokeMethod(
            journal, [journal, message] { emit journal->Stopped(message); }, Qt::QueuedConnection);
    }

    // Called with the lock held: the line that goes before the first entries written after an interruption.
    QByteArray resumeLine() const {
        const QByteArray text = "Journal des \xE9"
                                "changes repris : " +
                                QByteArray::number(lost_) +
                                " entr\xE9"
                                "e(s) perdue(s) faute de pouvoir \xE9"
                                "crire";
        return EventLine(QDateTime::currentDateTime(), text, false).toUtf8() + '\n';
    }

    ExchangeJournal& journal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    QByteArray path_;
    QByteArray pending_;
    bool stop_ = false;
    bool now_ = false;
    bool active_ = false;
    bool stopped_ = false;
    qint64 lost_ = 0;    // entries lost since the last interruption began
    std::thread thread_; // last: starts once every other member is ready
};

ExchangeJournal::ExchangeJournal(QObject* parent) : QObject(parent), writer_(std::make_unique<JournalWriter>(*this)) {}

ExchangeJournal::~ExchangeJournal() {
    writer_.reset(); // the writer writes what is pending before it ends
}

void ExchangeJournal::Open(const QByteArray& folder) {
    path_ = folder + "journal.txt";
    QStringList oldFiles = lastLines(path_);
    oldFiles += latest_;
    if (oldFiles.size() > VisibleLines) oldFiles.erase(oldFiles.begin(), oldFiles.end() - VisibleLines);
    latest_ = oldFiles;
    writer_->setPath(path_);
}

void ExchangeJournal::Add(const QString& line) {
    if (sealed_) return;
    latest_.append(line);
    if (latest_.size() > VisibleLines) latest_.removeFirst();
    writer_->appendLine(line.toUtf8() + '\n');
    emit Added(line);
}

void ExchangeJournal::Close() {
    writer_->flush();
}

void ExchangeJournal::Seal() {
    sealed_ = true;
    writer_->seal();
}

QList<QByteArray> JournalFiles(const QByteArray& folder) {
    const QByteArray path = folder + "journal.txt";
    QList<QByteArray> files{path};
    for (int rank = 1; rank <= ExchangeJournal::KeptOldFiles; ++rank)
        files.append(oldName(path, rank));
    return files;
}
