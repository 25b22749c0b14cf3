#pragma once
// Whole-file reads and atomic replacement, with paths as the file system's own bytes (any byte but NUL).

#include <QByteArray>

namespace platform {

struct FileContents {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    QByteArray bytes; // the whole file when status is Ok
};

// Reads a regular file (symbolic links followed). Missing: no such file. Failed: it exists but is not a
// regular file or cannot be read.
FileContents readWholeFile(const QByteArray& path);

// Replaces the file at path (the target of a symbolic link, if it is one) with bytes in one step: a new file
// is written beside it, synced to disk and renamed over it, so readers and a crash see either the old or the
// new contents. An existing file keeps its permissions, and one that is not writable is refused. Returns
// false, leaving the old file and no temporary file behind, when any step fails.
bool replaceFile(const QByteArray& path, const QByteArray& bytes);

} // namespace platform
