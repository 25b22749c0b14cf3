#pragma once
// One installation of the program: the executable and every trace it leaves in the user's folders (data
// folder and settings file, two launchers, the installed-programs record and the launchers' icon). Paths
// are file-system bytes; folders end with "/".

#include "platform/desktop_entry.h"
#include "ui/apropos_texts.h"

#include <QByteArray>
#include <QList>

// The product's web site (the one the "A propos" page opens) and publisher, as the installed-programs
// record gives them.
inline const QByteArray ProgramWebSite = apropos::SiteAddress;
inline const QByteArray ProgramPublisher = "Ondaline";

struct Installation {
    QByteArray executable;      // full path
    QByteArray folder;          // the executable's folder
    QByteArray code;            // installation code (InstallationCode)
    QByteArray dossierDonnees;  // DossierDonnees of the run
    QByteArray settings;        // the settings file in it
    QByteArray desktopLauncher; // launcher in the desktop folder
    QByteArray menuLauncher;    // launcher in the applications folder
    QByteArray programsFolder;  // "Ondaline Plugin RDS/" in the user's data folder (XDG_DATA_HOME)
    QByteArray recordsFolder;   // its "installed/" folder: one record per installation
    QByteArray record;          // this installation's record
    QByteArray icon;            // the launchers' icon, shared by every installation

    // The installation of executable, whose data folder is dossierDonnees, in the current user's folders.
    static Installation Describe(const QByteArray& executable, const QByteArray& dossierDonnees);
};

// The record's name: "Ondaline Plugin RDS_" + installation code.
QByteArray RecordName(const QByteArray& code);

// The record is a key file like a launcher (LF line ends, values with the launcher escapes, so that any path
// fits on its line), section RecordName. Its seven values in their order: InstallLocation, DisplayName, DisplayVersion,
// DisplayIcon, HelpLink, Publisher, UninstallString (the executable quoted as a launcher quotes it, then " /U").
QList<platform::KeyValue> RecordValues(const Installation& installation);

// True when the launcher at path starts this installation's executable (and not another copy's).
bool IsLauncherOf(const QByteArray& path, const Installation& installation);
