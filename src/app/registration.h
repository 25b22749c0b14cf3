#pragma once
// Registration of an installation, for a start with "/n": the launchers in the desktop and applications
// folders (with the program's icon beside the records), then the installed-programs record. A second
// registration writes the same files again. Nothing is reported: a launcher that cannot be written is
// skipped, and a record folder that cannot be made ends the registration.

#include <QByteArray>

struct Installation;

void RegisterInstallation(const Installation& installation);

// The program's icon (SVG), as installed for the launchers.
QByteArray ProgramIcon();
