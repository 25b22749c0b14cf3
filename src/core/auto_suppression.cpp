#include "core/auto_suppression.h"

#include "core/utilities.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

// Checks every 200 ms.
constexpr int pauseDixiemes = 2;

QByteArray mot(const QByteArray& chemin) {
    return platform::shellQuote(chemin);
}

QByteArray dossierDe(const QByteArray& chemin) {
    return chemin.left(chemin.lastIndexOf('/') + 1);
}

} // namespace

QByteArray TexteAutoSuppression(qint64 pid, const QByteArray& executable, const QList<QByteArray>& fichiers,
                                const QByteArray& script, int delaiSecondes) {
    const QByteArray tours = QByteArray::number(delaiSecondes * 10 / pauseDixiemes);
    const QByteArray pause = "0." + QByteArray::number(pauseDixiemes);
    QByteArray texte = "#!/bin/sh\n"
                       "# Ondaline Plugin RDS: removes the program once it has ended.\n"
                       "n=0\n"
                       "while [ \"$n\" -lt " +
                       tours + " ]; do\n";
    texte += "    if ! [ -e /proc/" + QByteArray::number(pid) + "/exe ]; then\n";
    texte += "        rm -f -- " + mot(executable) + "\n";
    texte += "        [ -e " + mot(executable) + " ] || [ -L " + mot(executable) + " ] || break\n";
    texte += "    fi\n"
             "    n=$((n + 1))\n"
             "    sleep " +
             pause + "\n";
    texte += "done\n";
    for (const QByteArray& fichier : fichiers)
        texte += "rm -f -- " + mot(fichier) + "\n";
    texte += "rmdir -- " + mot(dossierDe(executable)) + " 2>/dev/null\n";
    texte += "rm -f -- " + mot(script) + "\n";
    return texte;
}

bool AutoSuppression(const QList<QByteArray>& fichiers) {
    QList<QByteArray> existants;
    for (const QByteArray& fichier : fichiers)
        if (!fichier.isEmpty() && platform::pathExists(fichier)) existants.append(fichier);
    const QByteArray executable = CheminExecutable();
    // The script names itself, so its name must be known before its text: it is made empty, then filled.
    const QByteArray script = FichierTemporaire(".sh");
    if (script.isEmpty()) return false;
    const QByteArray texte = TexteAutoSuppression(platform::currentProcessId(), executable, existants, script);
    if (!platform::replaceFile(script, texte)) {
        platform::removeFile(script);
        return false;
    }
    return platform::startDetached({"/bin/sh", script}, DossierTemporaire());
}
