#include "app/uninstaller.h"

#include "core/trace.h"
#include "platform/file_paths.h"
#include "platform/files.h"

namespace {

// The exchange journal kept beside the settings file, and its rotated copies.
const QByteArray journaux[] = {"journal.txt", "journal.txt.1", "journal.txt.2", "journal.txt.3"};

QByteArray parent(QByteArray dossier) {
    if (dossier.endsWith('/')) dossier.chop(1);
    return dossier.left(dossier.lastIndexOf('/') + 1);
}

} // namespace

bool Desinstalleur::Desinstaller() {
    Tracer("uninstall asked");
    if (!Confirmer || !Confirmer(Question, installation_.dossier)) {
        Tracer("uninstall declined");
        return false;
    }
    state_.ConfirmUninstall();
    Tracer("uninstall confirmed");
    SupprimerLanceurs();
    SupprimerDonnees();
    SupprimerFiche();
    Tracer(SupprimerProgramme && SupprimerProgramme() ? "self-removal started" : "self-removal not started");
    if (Terminer) Terminer();
    return true;
}

// A launcher of another copy of the program (the same file name) is left to that copy.
void Desinstalleur::SupprimerLanceurs() {
    for (const QByteArray& lanceur : {installation_.raccourciBureau, installation_.raccourciMenu})
        if (LanceurDe(lanceur, installation_)) platform::removeFile(lanceur);
}

void Desinstalleur::SupprimerDonnees() {
    const QByteArray& dossier = installation_.dossierDonnees;
    if (platform::isDirectory(dossier)) {
        platform::removeFile(installation_.reglages);
        for (const QByteArray& journal : journaux)
            platform::removeFile(dossier + journal);
        platform::removeEmptyFolder(dossier);
    }
    platform::removeEmptyFolder(parent(dossier));
}

// The icon and the folders are shared by every installation: they go with the last record.
void Desinstalleur::SupprimerFiche() {
    if (!platform::isDirectory(installation_.dossierFiches)) return;
    platform::removeFile(installation_.fiche);
    if (!platform::removeEmptyFolder(installation_.dossierFiches)) return;
    platform::removeFile(installation_.icone);
    platform::removeEmptyFolder(installation_.dossierProgrammes);
}
