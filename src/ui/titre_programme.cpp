#include "ui/titre_programme.h"

#include "app/fonctions.h"
#include "app/texte.h"
#include "app/version.h"

QByteArray TitreProgramme(bool versionne, const QByteArray& nomFlux) {
    const QByteArray nom = texte::trimmed(nomFlux);
    if (!versionne && !nom.isEmpty()) return nom + " - Ondaline Plugin RDS";
    return "Ondaline Plugin RDS " + VersionFichier(CheminExecutable(), 4);
}
