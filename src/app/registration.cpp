#include "app/registration.h"

#include "app/installation.h"
#include "core/shortcut.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "ui/titre_programme.h"

#include <QFile>

namespace {

void installerIcone(const Installation& installation) {
    const QByteArray icone = IconeProgramme();
    if (platform::makeFolders(installation.dossierProgrammes) && !icone.isEmpty())
        platform::replaceFile(installation.icone, icone);
}

// The file name without ".desktop": CreerRaccourci adds it back.
QByteArray sansExtension(const QByteArray& lanceur) {
    return lanceur.left(lanceur.lastIndexOf('.'));
}

void creerLanceurs(const Installation& installation) {
    const QByteArray description = TitreProgramme(true);
    if (CreerRaccourci(installation.executable, sansExtension(installation.raccourciBureau), description, {},
                       installation.icone))
        platform::markLauncherTrusted(installation.raccourciBureau);
    // The applications folder belongs to the user's menu and may simply not exist yet; the desktop folder is
    // not made when missing.
    const QByteArray menu = installation.raccourciMenu.left(installation.raccourciMenu.lastIndexOf('/') + 1);
    if (platform::makeFolders(menu))
        CreerRaccourci(installation.executable, sansExtension(installation.raccourciMenu), description, {},
                       installation.icone);
}

void ecrireFiche(const Installation& installation) {
    if (!platform::makeFolders(installation.dossierFiches)) return;
    platform::replaceFile(installation.fiche,
                          platform::keyFileText(NomFiche(installation.code), ValeursFiche(installation)));
}

} // namespace

QByteArray IconeProgramme() {
    QFile fichier(":/ondaline-plugin-rds.svg");
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

void EnregistrerInstallation(const Installation& installation) {
    installerIcone(installation);
    creerLanceurs(installation);
    ecrireFiche(installation);
}
