#include "titling/tfilenotification.h"

#include "core/apperror.h"
#include "platform/dirwatch.h"
#include "platform/file_snapshot.h"
#include "platform/text_file.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kStartStopTimeout{3000};
constexpr int kMergeWindowMs = 100;

// The folder that holds a watched file: the path up to its last "/", which is dropped unless it is the root.
QByteArray folderOf(const QByteArray& fileName) {
    const qsizetype slash = fileName.lastIndexOf('/');
    if (slash < 0) return {};
    return slash == 0 ? QByteArray("/") : fileName.left(slash);
}

// A file changed when it appeared or vanished, or when a field the filter asks about differs.
bool fileChanged(const platform::FileSnapshot& before, const platform::FileSnapshot& after, unsigned filter) {
    const auto differs = [filter](unsigned flag, auto a, auto b) { return (filter & flag) && a != b; };
    return before.exists != after.exists || differs(platform::ChangeAttributes, before.attributes, after.attributes) ||
           differs(platform::ChangeSize, before.size, after.size) ||
           differs(platform::ChangeLastWrite, before.lastWrite, after.lastWrite) ||
           differs(platform::ChangeLastAccess, before.lastAccess, after.lastAccess) ||
           differs(platform::ChangeCreation, before.creation, after.creation);
}

} // namespace

struct TFileNotificationLink {
    std::atomic<bool> active{false};
    std::atomic<bool> ended{false}; // the current worker has finished, watching or not
    std::mutex mutex;
    std::condition_variable settled;
    QTimer* timer = nullptr;

    void setActive(bool value) {
        {
            std::lock_guard lock(mutex);
            active = value;
        }
        settled.notify_all();
    }

    // Called by the worker when it has ended, on the worker's thread.
    std::function<void()> onEnded;

    void setEnded() {
        {
            std::lock_guard lock(mutex);
            active = false;
            ended = true;
        }
        settled.notify_all();
        if (onEnded) onEnded();
    }

    // Waits until the current worker watches or has given up; false when the time ran out.
    bool waitUntilSettled() {
        std::unique_lock lock(mutex);
        return settled.wait_for(lock, kStartStopTimeout, [this] { return active || ended; });
    }

    // Called by the worker: arms the timer on the timer's own thread. A timer already armed keeps running, so
    // the event still comes 100 ms after the first change of the burst.
    void armTimer() {
        QTimer* t = timer;
        QMetaObject::invokeMethod(
            t,
            [t] {
                if (!t->isActive()) t->start();
            },
            Qt::QueuedConnection);
    }
};

// The worker: waits for changes in the watched folder until it is destroyed or the folder goes away.
class TDirThread {
public:
    TDirThread(TFileNotificationLink& link, const QByteArray& directory, const QByteArray& fileName, bool subtree,
               unsigned filter)
        : link_(link), directory_(directory), fileName_(fileName), subtree_(subtree), filter_(filter),
          thread_([this] { run(); }) {}

    ~TDirThread() {
        if (link_.active) link_.setActive(false);
        watch_.stop();
        thread_.join();
    }

    TDirThread(const TDirThread&) = delete;
    TDirThread& operator=(const TDirThread&) = delete;

private:
    void run() noexcept {
        try {
            watchUntilStopped();
        } catch (...) {
            // A worker fails silently: the owner just stops hearing about changes.
        }
        link_.setEnded();
    }

    void watchUntilStopped() {
        const bool fileMode = !fileName_.isEmpty();
        // A single file has neither subfolders nor a security descriptor of interest.
        const unsigned filter = fileMode ? filter_ & ~(platform::ChangeDirName | platform::ChangeSecurity) : filter_;
        platform::FileSnapshot stored;
        if (fileMode) stored = platform::takeFileSnapshot(fileName_);
        if (!watch_.watch(fileMode ? folderOf(fileName_) : directory_, filter, !fileMode && subtree_)) return;
        link_.setActive(true);
        while (watch_.wait() == platform::DirWatch::Wake::Changed) {
            if (fileMode) {
                // Other files of the folder wake the worker too; only a change of the watched file counts.
                const platform::FileSnapshot current = platform::takeFileSnapshot(fileName_);
                if (!fileChanged(stored, current, filter)) continue;
                stored = current;
            }
            link_.armTimer();
        }
    }

    TFileNotificationLink& link_;
    const QByteArray directory_;
    const QByteArray fileName_;
    const bool subtree_;
    const unsigned filter_;
    platform::DirWatch watch_;
    std::thread thread_; // last: the thread starts once every other member is ready
};

TFileNotification::TFileNotification(QObject* parent)
    : QObject(parent), timer_(this), link_(std::make_unique<TFileNotificationLink>()) {
    timer_.setSingleShot(true);
    timer_.setInterval(kMergeWindowMs);
    link_->timer = &timer_;
    connect(&timer_, &QTimer::timeout, this, &TFileNotification::timerFired);
    recoveryTimer_.setInterval(RecoveryIntervalMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, [this] { guarded([this] { tryReturn(); }); });
    link_->onEnded = [this] {
        QMetaObject::invokeMethod(
            this, [this] { watchForReturn(); }, Qt::QueuedConnection);
    };
}

TFileNotification::~TFileNotification() {
    Stop();
}

void TFileNotification::setDirectory(const QByteArray& directory) {
    if (directory == directory_) return;
    directory_ = directory;
    fileName_.clear();
}

void TFileNotification::setFileName(const QByteArray& fileName) {
    if (fileName == fileName_) return;
    fileName_ = fileName;
    directory_.clear();
}

bool TFileNotification::Active() const {
    return link_->active;
}

void TFileNotification::Start() {
    try {
        {
            std::lock_guard lock(startStopLock_);
            if (link_->active) return;
            worker_.reset(); // a worker that ended on its own is joined before the next one starts
            link_->ended = false;
            worker_ = std::make_unique<TDirThread>(*link_, directory_, fileName_, subtree_, options_.filter());
        }
        link_->waitUntilSettled(); // a start that times out leaves the component as it is, silently
    } catch (...) {
        // No thread or no memory: the component stays inactive, as when the folder cannot be watched.
    }
    wanted_ = true;
    watchForReturn();
}

void TFileNotification::Stop() {
    wanted_ = false;
    recoveryTimer_.stop();
    std::lock_guard lock(startStopLock_);
    worker_.reset(); // joins the worker, which leaves Active false
}

// A wanted watch that is not running waits for its folder to come back, when healing is on.
void TFileNotification::watchForReturn() {
    if (recovery_ && wanted_ && !Active() && !(fileName_.isEmpty() && directory_.isEmpty())) recoveryTimer_.start();
}

void TFileNotification::tryReturn() {
    if (!wanted_ || Active()) {
        recoveryTimer_.stop();
        return;
    }
    const QByteArray folder = fileName_.isEmpty() ? directory_ : folderOf(fileName_);
    if (platform::fileKind(folder) != platform::FileKind::Folder) return;
    Start();
    if (!Active()) return;
    recoveryTimer_.stop();
    emit OnChanged(this);
}

void TFileNotification::timerFired() {
    guarded([this] {
        timer_.stop();
        emit OnChanged(this);
    });
}
