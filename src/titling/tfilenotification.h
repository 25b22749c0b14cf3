#pragma once
// TFileNotification watches one file (or one folder) and raises OnChanged on the owner's thread when it
// changes. A worker thread waits on the system's change notification for the file's folder; a 100 ms one-shot
// timer carries the news to the owner's thread and merges a burst of changes into one event.
//
// Threads: every member is called on the thread that owns the object (the main thread); the worker only sets
// Active and arms the timer. Start and Stop block their caller for at most 3 s. Nothing here ever reports an
// error: a watch that cannot be set up simply never raises OnChanged.

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <initializer_list>
#include <memory>
#include <mutex>

enum TFileNotifyOption {
    foNotifyFilename,
    foNotifyDirname,
    foNotifyAttributes,
    foNotifySize,
    foNotifyLastWrite,
    foNotifyLastAccess,
    foNotifyCreation,
    foNotifySecurity,
};

// The change flag each option adds to the watch filter.
constexpr unsigned filterFlag(TFileNotifyOption option) {
    constexpr unsigned flags[] = {0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x100};
    return flags[option];
}

// A set of TFileNotifyOption.
class TFileNotifyOptions {
public:
    constexpr TFileNotifyOptions() = default;
    constexpr TFileNotifyOptions(std::initializer_list<TFileNotifyOption> options) {
        for (const TFileNotifyOption option : options)
            bits_ |= 1u << option;
    }
    constexpr bool contains(TFileNotifyOption option) const { return bits_ & (1u << option); }
    constexpr bool operator==(const TFileNotifyOptions&) const = default;

    // The filter given to the system: the sum of the flags of the options in the set.
    constexpr unsigned filter() const {
        unsigned sum = 0;
        for (int option = foNotifyFilename; option <= foNotifySecurity; ++option)
            if (contains(static_cast<TFileNotifyOption>(option)))
                sum += filterFlag(static_cast<TFileNotifyOption>(option));
        return sum;
    }

private:
    unsigned bits_ = 0;
};

class TDirThread;
struct TFileNotificationLink;

class TFileNotification : public QObject {
    Q_OBJECT

public:
    explicit TFileNotification(QObject* parent = nullptr);
    ~TFileNotification() override; // stops the watch first

    TFileNotifyOptions Options() const { return options_; }
    void setOptions(TFileNotifyOptions options) { options_ = options; }

    // Used only when a folder is watched.
    bool Subtree() const { return subtree_; }
    void setSubtree(bool subtree) { subtree_ = subtree; }

    // Folder to watch (folder mode). Setting a different value clears FileName.
    const QByteArray& Directory() const { return directory_; }
    void setDirectory(const QByteArray& directory);

    // File to watch (file mode, when not empty). Setting a different value clears Directory.
    // Changing a property does not restart a running watch: the owner stops and starts around the change.
    const QByteArray& FileName() const { return fileName_; }
    void setFileName(const QByteArray& fileName);

    // True while a worker is watching.
    bool Active() const;

    // Starts a worker unless one is watching, and waits (at most 3 s) until it watches. Returns at once when
    // the folder cannot be watched (empty, missing, not a folder): the component then stays inactive.
    void Start();
    // Ends the worker, if any, and waits for it.
    void Stop();

    // Healing (off by default): between Start and Stop, a watch that could not start because its folder is
    // missing, or that ended because its folder went away, is tried again every RecoveryIntervalMs
    // (one look at the folder, nothing more); once the folder is back and the watch runs, OnChanged is raised
    // so that the owner reads the file again.
    static constexpr int RecoveryIntervalMs = 2000;
    bool Recovery() const { return recovery_; }
    void setRecovery(bool on) { recovery_ = on; }
    void setRecoveryInterval(int ms) { recoveryTimer_.setInterval(ms); }

signals:
    // Raised on the owner's thread once per merged burst of changes, 100 ms after its first change.
    void OnChanged(TFileNotification* Sender);

private:
    void timerFired();
    void watchForReturn();
    void tryReturn();

    TFileNotifyOptions options_{foNotifyFilename, foNotifyDirname, foNotifyLastWrite};
    bool subtree_ = false;
    QByteArray directory_;
    QByteArray fileName_;
    QTimer timer_;
    bool recovery_ = false;
    bool wanted_ = false; // between Start and Stop
    QTimer recoveryTimer_;
    std::unique_ptr<TFileNotificationLink> link_; // shared with the worker
    std::mutex startStopLock_;
    std::unique_ptr<TDirThread> worker_;
};
