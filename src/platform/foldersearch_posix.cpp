/*
 * Walks one folder with opendir and readdir and describes each entry with fstatat relative to the
 * open folder's descriptor. The Handle owns the DIR stream and closes it when the search is
 * destroyed.
 */
#include "platform/foldersearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace platform {

struct FolderSearch::Handle {
    DIR* dir = nullptr;
    ~Handle() {
        if (dir) closedir(dir);
    }
};

FolderSearch::FolderSearch(const QByteArray& folder) : handle_(std::make_unique<Handle>()) {
    handle_->dir = opendir(folder.constData());
}

FolderSearch::~FolderSearch() = default;

bool FolderSearch::next(FolderEntry& entry) {
    // opendir failed in the constructor, so the folder lists nothing.
    if (!handle_->dir) return false;
    while (const dirent* found = readdir(handle_->dir)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0) continue;
        const int dirFd = dirfd(handle_->dir);
        struct stat own {};
        if (fstatat(dirFd, found->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue; // vanished since it was listed
        struct stat target = own;
        entry.isLink = S_ISLNK(own.st_mode);
        // Links are looked up again with following, so size, time and folder flag describe what
        // they lead to.
        if (entry.isLink && fstatat(dirFd, found->d_name, &target, 0) != 0)
            target = own; // a dangling link is still an entry of the folder
        entry.name = QByteArray(found->d_name);
        entry.isFolder = S_ISDIR(target.st_mode);
        entry.size = static_cast<qint64>(target.st_size);
        // Seconds and nanoseconds joined: 2 s and 5 ns give 2000000005.
        entry.lastWrite = static_cast<qint64>(target.st_mtim.tv_sec) * 1000000000 + target.st_mtim.tv_nsec;
        return true;
    }
    return false;
}

} // namespace platform
