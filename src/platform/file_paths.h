#pragma once
// File-system paths of this machine.

#include <QByteArray>

namespace platform {

// The canonical absolute form of an existing path (every symbolic link, "." and ".." resolved); empty when
// the path or one of its folders does not exist or cannot be searched.
QByteArray canonicalPath(const QByteArray& path);

// True when path names a folder (following symbolic links).
bool isDirectory(const QByteArray& path);

// Full path of the running executable, as the kernel reports it; empty if it cannot be read.
QByteArray executablePath();

} // namespace platform
