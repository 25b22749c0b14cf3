#pragma once
// Freedesktop launcher files and the escapes of their values. The format
// is UTF-8 text; paths are written with the file system's own bytes.

#include <QByteArray>
#include <QList>

#include <utility>

namespace platform {

// A string value as the file must hold it: backslash, newline, tab and carriage return written as \\, \n,
// \t and \r, and a leading blank as \s (readers drop blanks after "=").
QByteArray desktopString(const QByteArray& value);

// One argument of an Exec value, before desktopString: always between double quotes, with the double
// quote, backquote, dollar sign and backslash preceded by a backslash and % doubled, so that any path
// reaches the program unchanged and expands nothing.
QByteArray desktopExecArgument(const QByteArray& argument);

// A whole Exec value ready for the file: each argument quoted, joined by blanks, then desktopString. GLib
// looks the program up before expanding "%%", so a program path holding "%" is started through
// "/bin/sh -c 'exec \"$0\" \"$@\"'" with the path as an argument instead.
QByteArray desktopExec(const QList<QByteArray>& arguments);

// True when bytes are valid UTF-8: launchers are UTF-8 text, and desktops reject one that is not.
bool isValidUtf8(const QByteArray& bytes);

using KeyValue = std::pair<QByteArray, QByteArray>;

// "[group]" then one "key=value" line per entry, values through desktopString, lines ended by LF.
QByteArray keyFileText(const QByteArray& group, const QList<KeyValue>& entries);

// A launcher of an application: Type=Application, Version=1.0 (the newest version Debian 12's
// desktop-file-validate accepts), then Name, Comment, Exec (an Exec value as desktopExec makes it), Icon and
// Categories (";"-separated, ending with ";") when not empty.
QByteArray desktopLauncherText(const QByteArray& name, const QByteArray& comment, const QByteArray& exec,
                               const QByteArray& icon, const QByteArray& categories = {});

// Makes a launcher of the desktop folder startable: executable for everyone who may read it, and trusted
// (GNOME's metadata::trusted, asked of gio without waiting for the answer). Best effort.
void markLauncherTrusted(const QByteArray& path);

} // namespace platform
