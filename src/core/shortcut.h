#pragma once
// Shortcuts: freedesktop launchers (".desktop") and internet shortcuts (".url").

#include <QByteArray>
#include <QList>

// The file a shortcut is written to: fichier itself when its extension is ".desktop" or ".url" (any case),
// else fichier + ".desktop".
QByteArray NomRaccourci(const QByteArray& fichier);

// Writes a shortcut to cible in NomRaccourci(fichier), replacing one that is there. ".url": an internet
// shortcut, "[InternetShortcut]" with "URL=" cible. Otherwise a launcher named after the file (without its
// folder and extension) that starts cible with arguments, with description (Windows-1252) as its comment
// and icone (a path, may be empty) as its icon. True unless the file could not be written.
bool CreerRaccourci(const QByteArray& cible, const QByteArray& fichier, const QByteArray& description,
                    const QList<QByteArray>& arguments = {}, const QByteArray& icone = {});

// The Exec value of a launcher that starts cible with arguments, as CreerRaccourci writes it.
QByteArray CommandeRaccourci(const QByteArray& cible, const QList<QByteArray>& arguments = {});
