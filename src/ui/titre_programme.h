#pragma once
// The program's title, as shown in the window caption, the taskbar and the tray.

#include <QByteArray>

// versionne: "Ondaline Plugin RDS " + the executable's four-part version. Otherwise, with a stream name
// that is not blank: the trimmed name + " - Ondaline Plugin RDS"; with a blank name: the versioned form.
QByteArray TitreProgramme(bool versionne, const QByteArray& nomFlux = {});

// The application title for a stream name: "Plugin " + the trimmed name, or "Ondaline Plugin RDS" for a blank
// name. It names the program in the taskbar and the tray tooltip.
QByteArray TitreApplicationFlux(const QByteArray& nomFlux);
// The tray menu's quit entry: "Quitter", or "Quitter " + the trimmed name.
QByteArray LegendeQuitter(const QByteArray& nomFlux);
// The quit question: the versioned product, "&" doubled as in every caption, after a carriage return.
QByteArray QuestionQuitter();
