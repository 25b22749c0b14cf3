#include "app/dossier_donnees.h"

#include "core/crc32.h"
#include "core/utilities.h"
#include "core/text.h"

#include <QDir>
#include <QFileInfo>

namespace {

QByteArray nomFichier(const QByteArray& chemin) {
    return chemin.mid(chemin.lastIndexOf('/') + 1);
}

// Position of the dot that starts the last extension of a file name, or -1.
qsizetype debutExtension(const QByteArray& nom) {
    return nom.lastIndexOf('.');
}

} // namespace

QByteArray DossierDe(const QByteArray& chemin) {
    return chemin.left(chemin.lastIndexOf('/') + 1);
}

QByteArray NomSansExtension(const QByteArray& chemin) {
    const QByteArray nom = nomFichier(chemin);
    const qsizetype point = debutExtension(nom);
    return point < 0 ? nom : nom.left(point);
}

QByteArray CodeInstallation(const QByteArray& dossierExecutable) {
    const QByteArray cle = texte::toUpperAscii(texte::trimmed(CheminLong(dossierExecutable)));
    return CRC32Hexa(CRC32Chaine(cle));
}

QByteArray CalculerDossierDonnees(const QByteArray& dossierExecutable) {
    return DossierSpecial(26) + "Ondaline Plugin RDS/" + CodeInstallation(dossierExecutable) + '/';
}

QByteArray PreparerDossierDonnees(const QByteArray& dossier, const QByteArray& dossierExecutable) {
    const QString chemin = QFile::decodeName(dossier);
    QDir().mkpath(chemin);
    return QFileInfo(chemin).isDir() ? dossier : dossierExecutable;
}

QByteArray CheminReglages(const QByteArray& dossier, const QByteArray& executable) {
    return dossier + NomSansExtension(executable) + ".ini";
}
