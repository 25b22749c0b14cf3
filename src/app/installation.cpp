#include "app/installation.h"

#include "app/dossier_donnees.h"
#include "core/utilities.h"
#include "core/shortcut.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

namespace {

const QByteArray nomProgramme = "Ondaline Plugin RDS";

} // namespace

Installation Installation::Decrire(const QByteArray& executable, const QByteArray& dossierDonnees) {
    Installation i;
    i.executable = executable;
    i.dossier = DossierDe(executable);
    i.code = CodeInstallation(i.dossier);
    i.dossierDonnees = dossierDonnees;
    i.reglages = CheminReglages(dossierDonnees, executable);
    i.raccourciBureau = NomRaccourci(DossierSpecial(25) + nomProgramme);
    i.raccourciMenu = NomRaccourci(DossierSpecial(2) + nomProgramme);
    i.dossierProgrammes = platform::dataHome() + '/' + nomProgramme + '/';
    i.dossierFiches = i.dossierProgrammes + "installed/";
    i.fiche = i.dossierFiches + NomFiche(i.code) + ".ini";
    i.icone = i.dossierProgrammes + "ondaline-plugin-rds.svg";
    return i;
}

QByteArray NomFiche(const QByteArray& code) {
    return nomProgramme + '_' + code;
}

QList<platform::KeyValue> ValeursFiche(const Installation& installation) {
    const QByteArray version = FormaterVersion(VersionProgramme(), 4);
    return {
        {"InstallLocation", installation.dossier},
        {"DisplayName", nomProgramme + ' ' + version},
        {"DisplayVersion", version},
        {"DisplayIcon", installation.executable},
        {"HelpLink", SiteProgramme},
        {"Publisher", EditeurProgramme},
        {"UninstallString", platform::desktopExecArgument(installation.executable) + " /U"},
    };
}

bool LanceurDe(const QByteArray& chemin, const Installation& installation) {
    const platform::FileContents lanceur = platform::readWholeFile(chemin);
    if (lanceur.status != platform::FileContents::Status::Ok) return false;
    const QByteArray exec = "Exec=" + CommandeRaccourci(installation.executable);
    return lanceur.bytes.split('\n').contains(exec);
}
