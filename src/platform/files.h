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

// A new file folder/prefix + six random characters + suffix, made exclusively (never an existing file or
// link), mode 0600, holding bytes. Returns its path, or empty when it cannot be made or written.
QByteArray createUniqueFile(const QByteArray& folder, const QByteArray& prefix, const QByteArray& suffix,
                            const QByteArray& bytes);

// True when something (file, folder, link, even a dangling one) is at path.
bool pathExists(const QByteArray& path);

// Deletes a file or a link (not what it points to). True when nothing is left at path.
bool removeFile(const QByteArray& path);

// Removes a folder when it is empty. True when it went.
bool removeEmptyFolder(const QByteArray& path);

// Creates folder and its missing parents (mode 0777 less the umask). True when it is a folder afterwards.
bool makeFolders(const QByteArray& folder);

} // namespace platform
