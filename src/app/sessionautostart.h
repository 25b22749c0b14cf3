#pragma once
// The XDG autostart entry of one installation, kept in agreement with the "Démarrer avec la session" option:
// a launcher in <configHome>/autostart/ named after the installation's code, so that each copy of the program
// has its own. It starts the copy with StartArgument and names it in TryExec, so that a session skips it once
// the program is gone. Only an entry that starts this copy is ever removed.

#include "app/installation.h"

#include <QByteArray>

class SessionAutostart {
public:
    // The first argument of a start by the session: the window stays in the tray when there is one.
    static inline const QByteArray StartArgument = "/autostart";

    explicit SessionAutostart(Installation installation) : installation_(std::move(installation)) {}

    // <configHome>/autostart/ondaline-plugin-rds-<code>.desktop
    static QByteArray entryPath(const Installation& installation);
    // The text of this copy's entry.
    QByteArray entryText() const;
    // True when the file at path is an autostart entry that starts this copy.
    bool isOwnEntry(const QByteArray& path) const;

    // Writes the entry when enabled, else removes it. False when the autostart folder could not take the
    // entry (read-only, or a file in its place) or the entry could not be removed; nothing is raised.
    bool apply(bool enabled) const;
    // Removes the entry when it is this copy's; false only when it could not be removed.
    bool remove() const;

private:
    Installation installation_;
};
