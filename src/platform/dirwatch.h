#pragma once
// Waits for changes in one folder (optionally its whole subtree), with a stop object that another thread can
// signal to end a wait. The worker thread of a file watcher uses it; this is the program's stand-in for the
// system's directory change notification.
//
// Threads: watch() and wait() run on one thread; stop() may be called from any thread at any time.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace platform {

// Kinds of change a watch can be asked for; the values are the bits of the watcher's filter.
enum DirChange : unsigned {
    ChangeFileName = 0x001,
    ChangeDirName = 0x002,
    ChangeAttributes = 0x004,
    ChangeSize = 0x008,
    ChangeLastWrite = 0x010,
    ChangeLastAccess = 0x020,
    ChangeCreation = 0x040,
    ChangeSecurity = 0x100,
};

class DirWatch {
public:
    enum class Wake {
        Changed, // at least one change of a requested kind happened since the previous wait
        Stopped, // stop() was called (the stop object resets itself)
        Gone,    // the watched folder was deleted or its file system unmounted (after any last change)
        Failed,  // the system refused to wait; the watch is unusable
    };

    DirWatch(); // creates the stop object; the watch itself starts with watch()
    ~DirWatch();
    DirWatch(const DirWatch&) = delete;
    DirWatch& operator=(const DirWatch&) = delete;

    // Starts watching folder (which must be a folder) for the kinds of change in `changes` (DirChange bits).
    // Returns false when it cannot: empty path, missing or unreadable folder, not a folder, no change kind
    // asked for, or no system resources left. Call it once.
    bool watch(const QByteArray& folder, unsigned changes, bool subtree);

    // Blocks until a requested change, a stop or the loss of the folder. Changes that arrive while no wait is
    // running are kept and reported by the next wait.
    Wake wait();

    // Wakes the current or next wait() with Wake::Stopped. Safe from any thread.
    void stop() noexcept;

private:
    struct EventSummary {
        bool changed = false;
        bool gone = false;
    };
    std::optional<Wake> readEvents();
    void handleEvent(int wd, std::uint32_t mask, const char* name, EventSummary& summary);
    void addTree(const QByteArray& folder);
    void addFolder(const QByteArray& path);

    int stopFd_ = -1;
    int notifyFd_ = -1;
    int rootWatch_ = -1;
    unsigned changes_ = 0;
    unsigned systemMask_ = 0;
    bool subtree_ = false;
    bool gone_ = false;
    std::unordered_map<int, QByteArray> folders_; // watch descriptor -> folder path (subtree mode)
};

} // namespace platform
