/*
 * Fills a FileSnapshot from one statx call that follows symbolic links, with every time turned
 * into nanoseconds. A failed call leaves the default snapshot, which has exists false.
 */
#include "platform/file_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

qint64 nanoseconds(const struct statx_timestamp& t) {
    // For example, 2 seconds and 5 nanoseconds give 2000000005.
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

FileSnapshot takeFileSnapshot(const QByteArray& path) {
    FileSnapshot snapshot;
    struct statx st {};
    // An empty path is refused without a system call and gives the same result as a missing file.
    if (path.isEmpty() || statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return snapshot;
    snapshot.exists = true;
    snapshot.size = static_cast<qint64>(st.stx_size);
    snapshot.attributes = st.stx_mode;
    snapshot.lastWrite = nanoseconds(st.stx_mtime);
    snapshot.lastAccess = nanoseconds(st.stx_atime);
    // Some file systems set the birth-time flag yet report 0: treat 0 as unknown too.
    const bool hasBirth = (st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0);
    snapshot.creation = nanoseconds(hasBirth ? st.stx_btime : st.stx_ctime);
    return snapshot;
}

} // namespace platform
