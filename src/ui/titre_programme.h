#pragma once
// The program's title, as shown in the window caption, the taskbar and the tray.

#include <QByteArray>

// versioned: "Ondaline Plugin RDS " + the executable's four-part version. Otherwise, with a stream name
// that is not blank: the trimmed name + " - Ondaline Plugin RDS"; with a blank name: the versioned form.
QByteArray TitreProgramme(bool versioned, const QByteArray& streamName = {});

// The application title for a stream name: "Plugin " + the trimmed name, or "Ondaline Plugin RDS" for a blank
// name. It names the program in the taskbar and the tray tooltip.
QByteArray ApplicationTitleWithStream(const QByteArray& streamName);
// The tray menu's quit entry: "Quitter", or "Quitter " + the trimmed name.
QByteArray QuitCaption(const QByteArray& streamName);
// The quit question: the versioned product, "&" doubled as in every caption, after a carriage return.
QByteArray QuitQuestion();
