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
inline const QByteArray SiteProgramme = apropos::AdresseSite;
inline const QByteArray EditeurProgramme = "Ondaline";

struct Installation {
    QByteArray executable;        // full path
    QByteArray dossier;           // the executable's folder
    QByteArray code;              // installation code (CodeInstallation)
    QByteArray dossierDonnees;    // DossierDonnees of the run
    QByteArray reglages;          // the settings file in it
    QByteArray raccourciBureau;   // launcher in the desktop folder
    QByteArray raccourciMenu;     // launcher in the applications folder
    QByteArray dossierProgrammes; // "Ondaline Plugin RDS/" in the user's data folder (XDG_DATA_HOME)
    QByteArray dossierFiches;     // its "installed/" folder: one record per installation
    QByteArray fiche;             // this installation's record
    QByteArray icone;             // the launchers' icon, shared by every installation

    // The installation of executable, whose data folder is dossierDonnees, in the current user's folders.
    static Installation Decrire(const QByteArray& executable, const QByteArray& dossierDonnees);
};

// The record's name: "Ondaline Plugin RDS_" + installation code.
QByteArray NomFiche(const QByteArray& code);

// The record is a key file like a launcher (LF line ends, values with the launcher escapes, so that any path
// fits on its line), section NomFiche. Its seven values in their order: InstallLocation, DisplayName, DisplayVersion,
// DisplayIcon, HelpLink, Publisher, UninstallString (the executable quoted as a launcher quotes it, then " /U").
QList<platform::KeyValue> ValeursFiche(const Installation& installation);

// True when the launcher at chemin starts this installation's executable (and not another copy's).
bool LanceurDe(const QByteArray& chemin, const Installation& installation);
