#pragma once
// The program's title, as shown in the window caption, the taskbar and the tray.

#include <QByteArray>

// versionne: "Ondaline Plugin RDS " + the executable's four-part version. Otherwise, with a stream name
// that is not blank: the trimmed name + " - Ondaline Plugin RDS"; with a blank name: the versioned form.
QByteArray TitreProgramme(bool versionne, const QByteArray& nomFlux = {});

// The application title (the name the taskbar and the tray give the program), set by the start sequence.
inline QByteArray TitreApplication;
