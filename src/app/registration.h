#pragma once
// Registration of an installation, for a start with "/n": the launchers in the desktop and applications
// folders (with the program's icon beside the records), then the installed-programs record. A copy that a
// system package already puts in the applications menu gets no second menu launcher. A second
// registration writes the same files again. A launcher that cannot be written is skipped, and a record
// folder that cannot be made ends the registration, silently; a program path that is not valid UTF-8 gets no
// launchers (desktops reject them) and is reported.

#include <QByteArray>

struct Installation;

// The message for the user (Windows-1252) when the launchers could not be made, else empty.
QByteArray RegisterInstallation(const Installation& installation);

// The launcher file name of the Debian package, in an applications folder of the system's data folders.
inline const QByteArray PackageLauncher = "applications/ondaline-plugin-rds.desktop";

// True when a launcher of the system's data folders (the package's) already starts this installation.
bool IsPackagedCopy(const Installation& installation);

// The program's icon (SVG), as installed for the launchers.
QByteArray ProgramIcon();
