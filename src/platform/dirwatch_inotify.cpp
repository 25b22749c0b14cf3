// inotify stand-in for the directory change notification. The folder is watched, never a file, so that a file
// replaced by write-then-rename is still seen (a watch on the file itself dies with the old inode).

#include "platform/dirwatch.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// inotify cannot tell which kind of change the caller wanted, so each event is translated back into the
// kinds it may stand for. Timestamps set with utimensat (touch) arrive as IN_ATTRIB, hence its wide reach.
unsigned kindsOf(uint32_t mask) {
    unsigned kinds = 0;
    const unsigned nameKind = (mask & IN_ISDIR) ? ChangeDirName : ChangeFileName;
    if (mask & (IN_CREATE | IN_MOVED_TO)) kinds |= nameKind | ChangeCreation;
    if (mask & (IN_DELETE | IN_MOVED_FROM)) kinds |= nameKind;
    if (mask & (IN_MODIFY | IN_CLOSE_WRITE)) kinds |= ChangeSize | ChangeLastWrite;
    if (mask & IN_ATTRIB)
        kinds |= ChangeAttributes | ChangeSecurity | ChangeCreation | ChangeLastWrite | ChangeLastAccess;
    if (mask & IN_ACCESS) kinds |= ChangeLastAccess;
    return kinds;
}

uint32_t systemMaskFor(unsigned changes, bool subtree) {
    uint32_t mask = IN_DELETE_SELF | IN_ONLYDIR;
    if (changes & (ChangeFileName | ChangeDirName)) mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (changes & (ChangeSize | ChangeLastWrite)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (changes & (ChangeAttributes | ChangeSecurity | ChangeLastWrite | ChangeLastAccess)) mask |= IN_ATTRIB;
    if (changes & ChangeCreation) mask |= IN_CREATE | IN_MOVED_TO | IN_ATTRIB;
    if (changes & ChangeLastAccess) mask |= IN_ACCESS;
    if (subtree) // new subfolders must be seen to be watched in turn
        mask |= IN_CREATE | IN_MOVED_TO;
    return mask;
}

QByteArray childPath(const QByteArray& folder, const char* name) {
    QByteArray path = folder;
    if (!path.endsWith('/')) path += '/';
    return path + name;
}

bool isSubfolder(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

DirWatch::DirWatch() : stopFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DirWatch::~DirWatch() {
    closeFd(notifyFd_);
    closeFd(stopFd_);
}

bool DirWatch::watch(const QByteArray& folder, unsigned changes, bool subtree) {
    if (stopFd_ < 0 || notifyFd_ >= 0 || folder.isEmpty() || changes == 0) return false;
    notifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifyFd_ < 0) return false;
    changes_ = changes;
    subtree_ = subtree;
    systemMask_ = systemMaskFor(changes, subtree);
    rootWatch_ = inotify_add_watch(notifyFd_, folder.constData(), systemMask_);
    if (rootWatch_ < 0) {
        closeFd(notifyFd_);
        return false;
    }
    if (subtree_) {
        folders_.emplace(rootWatch_, folder);
        addTree(folder);
    }
    return true;
}

// Watches every folder below `folder`. Symbolic links are not followed, and a folder already watched (same
// inode reached twice, e.g. through a bind mount) is not entered again, so the walk always ends.
void DirWatch::addTree(const QByteArray& folder) {
    DIR* dir = opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || !isSubfolder(dirfd(dir), *entry)) continue;
        addFolder(childPath(folder, entry->d_name));
    }
    closedir(dir);
}

void DirWatch::addFolder(const QByteArray& path) {
    const int wd = inotify_add_watch(notifyFd_, path.constData(), systemMask_ | IN_DONT_FOLLOW);
    if (wd >= 0 && folders_.emplace(wd, path).second) addTree(path);
}

void DirWatch::stop() noexcept {
    const uint64_t one = 1;
    while (stopFd_ >= 0 && ::write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

DirWatch::Wake DirWatch::wait() {
    if (notifyFd_ < 0) return Wake::Failed;
    if (gone_) return Wake::Gone;
    for (;;) {
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {notifyFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return Wake::Failed;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0; // reading resets the counter: the stop object is auto-reset
            while (::read(stopFd_, &count, sizeof count) < 0 && errno == EINTR) {
            }
            return Wake::Stopped;
        }
        if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLNVAL)) return Wake::Failed;
        if (fds[1].revents & POLLIN) {
            if (const std::optional<Wake> wake = readEvents()) return *wake;
        }
    }
}

// Drains every pending event; nothing when none of them matters to the caller.
std::optional<DirWatch::Wake> DirWatch::readEvents() {
    alignas(inotify_event) char buffer[16384];
    EventSummary summary;
    for (;;) {
        const ssize_t length = ::read(notifyFd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) break;
        if (length <= 0) return Wake::Failed;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            handleEvent(event->wd, event->mask, event->len > 0 ? event->name : nullptr, summary);
        }
    }
    // A last change (the watched file deleted with its folder) is still reported; the loss comes next time.
    gone_ = summary.gone;
    if (summary.changed) return Wake::Changed;
    if (gone_) return Wake::Gone;
    return std::nullopt;
}

void DirWatch::handleEvent(int wd, uint32_t mask, const char* name, EventSummary& summary) {
    if (mask & IN_Q_OVERFLOW) summary.changed = true; // events were lost: assume the worst
    if (wd == rootWatch_ && (mask & (IN_DELETE_SELF | IN_IGNORED | IN_UNMOUNT))) summary.gone = true;
    if (kindsOf(mask) & changes_) summary.changed = true;
    if (!subtree_) return;
    if (mask & IN_IGNORED) {
        folders_.erase(wd);
    } else if ((mask & IN_ISDIR) && (mask & (IN_CREATE | IN_MOVED_TO)) && name) {
        const auto parent = folders_.find(wd);
        if (parent != folders_.end()) addFolder(childPath(parent->second, name));
    }
}

} // namespace platform
