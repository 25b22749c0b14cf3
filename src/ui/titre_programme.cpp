#include "ui/titre_programme.h"

#include "core/utilities.h"
#include "core/text.h"
#include "core/version.h"

QByteArray TitreProgramme(bool versionne, const QByteArray& nomFlux) {
    const QByteArray nom = texte::trimmed(nomFlux);
    if (!versionne && !nom.isEmpty()) return nom + " - Ondaline Plugin RDS";
    return "Ondaline Plugin RDS " + VersionFichier(CheminExecutable(), 4);
}

QByteArray TitreApplicationFlux(const QByteArray& nomFlux) {
    const QByteArray nom = texte::trimmed(nomFlux);
    return nom.isEmpty() ? QByteArray("Ondaline Plugin RDS") : "Plugin " + nom;
}

QByteArray LegendeQuitter(const QByteArray& nomFlux) {
    const QByteArray nom = texte::trimmed(nomFlux);
    return nom.isEmpty() ? QByteArray("Quitter") : "Quitter " + nom;
}

QByteArray QuestionQuitter() {
    return "\rSouhaitez-vous r\xE9"
           "ellement stopper " +
           texte::doubleAmpersands(TitreProgramme(true)) + " ?";
}
