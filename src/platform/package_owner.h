#pragma once
// Which system package, if any, owns a file: a copy of the program installed by the package manager must be
// removed by it, never by the program.

#include <QByteArray>

namespace platform {

// The name of the installed package that lists path among its files (as dpkg knows it, exactly that path);
// empty when none does or when the package database cannot be asked. Waits a few seconds at most.
QByteArray owningPackage(const QByteArray& path);

// True when this user may delete the file at path: he may write to its folder (and, in a sticky folder, owns
// the file or the folder).
bool userMayRemove(const QByteArray& path);

} // namespace platform
