#pragma once
// Free utility routines shared by the whole program. Texts are Windows-1252 byte strings; paths are the
// file system's own bytes (QFile::encodeName / decodeName at the widget boundary).

#include <QByteArray>

// The first / last n bytes of s (all of s when n exceeds its length, empty when n <= 0).
QByteArray ChaineGauche(const QByteArray& s, qsizetype n);
QByteArray ChaineDroite(const QByteArray& s, qsizetype n);

// Every non-overlapping occurrence of search replaced, left to right, exact comparison; the replacement
// is never searched again. An empty search text is never found.
QByteArray RemplacerTout(const QByteArray& search, const QByteArray& replacement, const QByteArray& subject);
QByteArray SupprimerTout(const QByteArray& search, const QByteArray& subject);

// Canonical absolute form of an existing path (symbolic links resolved); empty when it does not exist.
// A folder keeps a trailing "/" when the argument had one.
QByteArray CheminLong(const QByteArray& path);

// Identifiers of the special folders that DossierSpecial knows, numbered as the shell numbers them.
constexpr int FolderStartMenuPrograms = 2; // the user's start-menu programs folder (applications launchers)
constexpr int FolderCommonDesktop = 25;    // the desktop folder
constexpr int FolderApplicationData = 26;  // the user's application-data folder (the data folders live under it)

// Special folders, always ending with "/": 2 start-menu programs ($XDG_DATA_HOME/applications),
// 25 common desktop (xdg-user-dir DESKTOP, else ~/Desktop), 26 application data ($XDG_CONFIG_HOME).
// An unknown identifier gives "/".
QByteArray DossierSpecial(int identifier);

// The user's temporary folder ($TMPDIR, default /tmp), ending with "/".
QByteArray DossierTemporaire();

// A new file in the temporary folder named "uis", six random characters and extension (".sh"), made
// exclusively under that final name (no placeholder is left beside it, no existing file or link is
// reused), readable by the user only, holding contents. Its path, or empty when it cannot be made.
QByteArray FichierTemporaire(const QByteArray& extension, const QByteArray& contents = {});

// Full path of the running executable (/proc/self/exe).
QByteArray ExecutablePath();
