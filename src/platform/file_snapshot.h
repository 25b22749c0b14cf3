#pragma once
// What the system says about one file at one moment: the file watcher compares two of these to decide
// whether its file changed. Symbolic links are followed; the file is never opened.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

struct FileSnapshot {
    bool exists = false;
    qint64 size = 0;
    quint32 attributes = 0; // the file's mode bits and type
    qint64 lastWrite = 0;   // times in nanoseconds since 1970
    qint64 creation = 0;    // birth time; the inode change time where the file system keeps no birth time
    qint64 lastAccess = 0;

    bool operator==(const FileSnapshot&) const = default;
};

// Every field is zero and exists is false when the path names nothing (or cannot be examined).
FileSnapshot takeFileSnapshot(const QByteArray& path);

} // namespace platform
