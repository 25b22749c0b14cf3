#pragma once
// Registration of an installation, for a start with "/n": the launchers in the desktop and applications
// folders (with the program's icon beside the records), then the installed-programs record. A second
// registration writes the same files again. A launcher that cannot be written is skipped, and a record
// folder that cannot be made ends the registration, silently; a program path that is not valid UTF-8 gets no
// launchers (desktops reject them) and is reported.

#include <QByteArray>

struct Installation;

// The message for the user (Windows-1252) when the launchers could not be made, else empty.
QByteArray RegisterInstallation(const Installation& installation);

// The program's icon (SVG), as installed for the launchers.
QByteArray ProgramIcon();
