#include "core/shortcut.h"

#include "core/cp1252.h"
#include "core/inidocument.h"
#include "core/text.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"

namespace {

QByteArray extension(const QByteArray& fichier) {
    const QByteArray nom = fichier.mid(fichier.lastIndexOf('/') + 1);
    const qsizetype point = nom.lastIndexOf('.');
    return point < 0 ? QByteArray() : texte::toUpperAscii(nom.mid(point));
}

QByteArray nomAffiche(const QByteArray& fichier) {
    const QByteArray nom = fichier.mid(fichier.lastIndexOf('/') + 1);
    return nom.left(nom.lastIndexOf('.'));
}

} // namespace

QByteArray NomRaccourci(const QByteArray& fichier) {
    const QByteArray ext = extension(fichier);
    return ext == ".DESKTOP" || ext == ".URL" ? fichier : fichier + ".desktop";
}

QByteArray CommandeRaccourci(const QByteArray& cible, const QList<QByteArray>& arguments) {
    return platform::desktopExec(QList<QByteArray>{cible} + arguments);
}

bool CreerRaccourci(const QByteArray& cible, const QByteArray& fichier, const QByteArray& description,
                    const QList<QByteArray>& arguments, const QByteArray& icone) {
    const QByteArray chemin = NomRaccourci(fichier);
    if (extension(chemin) == ".URL") {
        IniDocument raccourci;
        raccourci.setValue("InternetShortcut", "URL", cible);
        return platform::replaceFile(chemin, raccourci.toBytes());
    }
    const QByteArray texte = platform::desktopLauncherText(nomAffiche(chemin), cp1252::toUnicode(description).toUtf8(),
                                                           CommandeRaccourci(cible, arguments), icone);
    return platform::replaceFile(chemin, texte);
}
