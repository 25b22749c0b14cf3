#pragma once
// Shortcuts: freedesktop launchers (".desktop") and internet shortcuts (".url").

#include <QByteArray>
#include <QList>

// The file a shortcut is written to: file itself when its extension is ".desktop" or ".url" (any case),
// else file + ".desktop".
QByteArray ShortcutFileName(const QByteArray& file);

// Writes a shortcut to target in ShortcutFileName(file), replacing one that is there. ".url": an internet
// shortcut, "[InternetShortcut]" with "URL=" target. Otherwise a launcher named after the file (without its
// folder and extension) that starts target with arguments, with description (Windows-1252) as its comment
// and icon (a path, may be empty) as its icon, in the menu categories given (may be empty). True unless the
// file could not be written; a launcher whose target, arguments or icon are not valid UTF-8 is not written
// (desktops reject it): see LauncherPossible.
bool CreerRaccourci(const QByteArray& target, const QByteArray& file, const QByteArray& description,
                    const QList<QByteArray>& arguments = {}, const QByteArray& icon = {},
                    const QByteArray& categories = {});

// True when a launcher of target with arguments and icon can be written: every path is valid UTF-8.
bool LauncherPossible(const QByteArray& target, const QList<QByteArray>& arguments = {}, const QByteArray& icon = {});

// The Exec value of a launcher that starts target with arguments, as CreerRaccourci writes it.
QByteArray ShortcutCommand(const QByteArray& target, const QList<QByteArray>& arguments = {});
