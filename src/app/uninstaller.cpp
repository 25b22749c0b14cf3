/*
 * Carries out an uninstall through function members that callers may replace: confirmation,
 * self-removal, package lookup, permission check, report and process end. Desinstaller drives the
 * sequence, and the private Remove helpers delete files and folders through platform calls. The
 * three message builders give the Windows-1252 texts that reportOutcome receives.
 */
#include "app/uninstaller.h"

#include "app/sessionautostart.h"
#include "core/trace.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "titling/sourcecredentials.h"

namespace {

// The exchange journal kept beside the settings file, and its rotated copies.
const QByteArray journals[] = {"journal.txt", "journal.txt.1", "journal.txt.2", "journal.txt.3"};

QByteArray parent(QByteArray folder) {
    // One trailing slash is dropped first, so "/a/b/" and "/a/b" both give "/a/". A path without
    // any slash gives an empty result.
    if (folder.endsWith('/')) folder.chop(1);
    return folder.left(folder.lastIndexOf('/') + 1);
}

} // namespace

bool Uninstaller::Desinstaller() {
    Tracer("uninstall asked");
    // An unset Confirm counts as a refusal, and nothing is changed.
    if (!Confirm || !Confirm(Question, installation_.folder)) {
        Tracer("uninstall declined");
        return false;
    }
    // The program state closes its writers before any file is removed.
    state_.ConfirmUninstall();
    Tracer("uninstall confirmed");
    const QByteArray& executable = installation_.executable;
    const QByteArray package = packageOf ? packageOf(executable) : QByteArray();
    // mayRemove is only asked when no package owns the executable, and an unset mayRemove counts
    // as permission. An unset packageOf means no package.
    const bool byHand = package.isEmpty() && (!mayRemove || mayRemove(executable));
    QByteArray message;
    // An unset RemoveProgram counts as a start that failed: then none of the removal steps below
    // run.
    if (byHand && !(RemoveProgram && RemoveProgram())) {
        Tracer("self-removal not started");
        failed_ = true;
        message = selfRemovalFailedMessage();
    } else {
        Tracer(byHand ? "self-removal started" : "executable kept");
        RemoveLaunchers();
        RemoveData();
        RemoveRecord();
        // A copy removed by hand that started correctly leaves message empty, so the user is not
        // told anything.
        if (!package.isEmpty())
            message = packagedMessage(package);
        else if (!byHand)
            message = notRemovableMessage(executable);
    }
    if (!message.isEmpty() && reportOutcome) reportOutcome(message, failed_);
    // EndProcess is called whether the self-removal started or failed.
    if (EndProcess) EndProcess();
    return true;
}

QByteArray Uninstaller::packagedMessage(const QByteArray& package) {
    return "Vos raccourcis, vos r\xE9glages et votre journal ont \xE9t\xE9 supprim\xE9s.\n\n"
           "Le programme lui-m\xEAme a \xE9t\xE9 install\xE9 par le paquet \xAB " +
           package + " \xBB ; pour le retirer, tapez :\nsudo apt remove " + package;
}

QByteArray Uninstaller::notRemovableMessage(const QByteArray& executable) {
    return "Vos raccourcis, vos r\xE9glages et votre journal ont \xE9t\xE9 supprim\xE9s.\n\n"
           "Le programme lui-m\xEAme (" +
           executable + ") ne peut pas \xEAtre supprim\xE9 par cet utilisateur : demandez-le \xE0 son administrateur.";
}

QByteArray Uninstaller::selfRemovalFailedMessage() {
    return "La d\xE9sinstallation n'a pas pu d\xE9marrer : la suppression du programme n\xE9"
           "cessite un dossier temporaire accessible en \xE9"
           "criture et /bin/sh.\n\nRien n'a \xE9t\xE9 supprim\xE9.";
}

// A launcher of another copy of the program (the same file name) is left to that copy.
void Uninstaller::RemoveLaunchers() {
    for (const QByteArray& launcher : {installation_.desktopLauncher, installation_.menuLauncher})
        if (IsLauncherOf(launcher, installation_)) platform::removeFile(launcher);
    SessionAutostart(installation_).remove();
}

void Uninstaller::RemoveData() {
    const QByteArray& folder = installation_.dossierDonnees;
    // The files are only removed when the data folder exists, but its parent is still tried below.
    if (platform::isDirectory(folder)) {
        platform::removeFile(installation_.settings);
        for (const QByteArray& journal : journals)
            platform::removeFile(folder + journal);
        platform::removeFile(folder + SourceCredentials::FileName);
        platform::removeEmptyFolder(folder);
    }
    platform::removeEmptyFolder(parent(folder));
}

// The icon and the folders are shared by every installation: they go with the last record.
void Uninstaller::RemoveRecord() {
    if (!platform::isDirectory(installation_.recordsFolder)) return;
    platform::removeFile(installation_.record);
    // While other records remain the folder is not empty, and the shared icon and programs folder
    // are kept.
    if (!platform::removeEmptyFolder(installation_.recordsFolder)) return;
    platform::removeFile(installation_.icon);
    platform::removeEmptyFolder(installation_.programsFolder);
}
