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

// Replaces the file at path with bytes in one step: a new file is written beside it, synced to disk and
// renamed over it, so readers, a crash and a full disk see either the old or the new contents. An existing
// file keeps its permissions; one that is not writable is refused, and so is a symbolic link (a link placed
// where the file should be must not lead the write elsewhere). Returns false, leaving the old file and no
// temporary file behind, when any step fails.
bool replaceFile(const QByteArray& path, const QByteArray& bytes);

// Appends bytes to the regular file at path, made (mode 0666 less the umask) when missing. A symbolic link
// at path is refused. All or nothing: a write that fails (a full disk) leaves the file at its former size,
// never with a cut line. Returns false when nothing was appended.
bool appendToFile(const QByteArray& path, QByteArrayView bytes);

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
