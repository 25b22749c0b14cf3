#pragma once
// The user's folders on a freedesktop session, looked up afresh at each call (the environment may change).
// Every result is an absolute path without a trailing "/" (except the root itself).

#include <QByteArray>
#include <QList>

namespace platform {

// $HOME, else the home folder of the password database, else "/".
QByteArray homeDir();

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
QByteArray configHome();

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QByteArray dataHome();

// The desktop folder as xdg-user-dir gives it: XDG_DESKTOP_DIR from <configHome>/user-dirs.dirs, else
// $XDG_DESKTOP_DIR, else ~/Desktop.
QByteArray desktopDir();

// The system's data folders: the absolute entries of $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
QList<QByteArray> dataDirs();

// $TMPDIR when it is an absolute path, else /tmp.
QByteArray tempDir();

// The value of XDG_DESKTOP_DIR in the text of a user-dirs.dirs file, "$HOME" expanded with home; empty
// when the file does not set it to an absolute or $HOME-relative path.
QByteArray parseDesktopDir(const QByteArray& userDirsText, const QByteArray& home);

} // namespace platform
