#pragma once
// Reading the start of a small text file written by another program, without ever blocking: only regular
// files are read (a FIFO, a device or a socket is never read), and the caller stops the reading as soon as it
// has what it needs, so a huge file costs no more than the part that is used. Paths are file-system bytes.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace platform {

enum class FileKind { Missing, Folder, Regular, Other };

// What path names, symbolic links followed; Missing when it cannot be examined.
FileKind fileKind(const QByteArray& path);

// Hands the file's bytes, from its start, to consume in chunks of at most chunkSize bytes until consume
// returns false, the file ends or a read fails. Returns false when path could not be opened as a regular
// file (then consume is never called).
bool readChunks(const QByteArray& path, qsizetype chunkSize, const std::function<bool(QByteArrayView)>& consume);

} // namespace platform
