#include "app/uninstaller.h"

#include "app/sessionautostart.h"
#include "core/trace.h"
#include "platform/file_paths.h"
#include "platform/files.h"

namespace {

// The exchange journal kept beside the settings file, and its rotated copies.
const QByteArray journals[] = {"journal.txt", "journal.txt.1", "journal.txt.2", "journal.txt.3"};

QByteArray parent(QByteArray folder) {
    if (folder.endsWith('/')) folder.chop(1);
    return folder.left(folder.lastIndexOf('/') + 1);
}

} // namespace

bool Uninstaller::Desinstaller() {
    Tracer("uninstall asked");
    if (!Confirm || !Confirm(Question, installation_.folder)) {
        Tracer("uninstall declined");
        return false;
    }
    state_.ConfirmUninstall();
    Tracer("uninstall confirmed");
    RemoveLaunchers();
    RemoveData();
    RemoveRecord();
    Tracer(RemoveProgram && RemoveProgram() ? "self-removal started" : "self-removal not started");
    if (EndProcess) EndProcess();
    return true;
}

// A launcher of another copy of the program (the same file name) is left to that copy.
void Uninstaller::RemoveLaunchers() {
    for (const QByteArray& launcher : {installation_.desktopLauncher, installation_.menuLauncher})
        if (IsLauncherOf(launcher, installation_)) platform::removeFile(launcher);
    SessionAutostart(installation_).remove();
}

void Uninstaller::RemoveData() {
    const QByteArray& folder = installation_.dossierDonnees;
    if (platform::isDirectory(folder)) {
        platform::removeFile(installation_.settings);
        for (const QByteArray& journal : journals)
            platform::removeFile(folder + journal);
        platform::removeEmptyFolder(folder);
    }
    platform::removeEmptyFolder(parent(folder));
}

// The icon and the folders are shared by every installation: they go with the last record.
void Uninstaller::RemoveRecord() {
    if (!platform::isDirectory(installation_.recordsFolder)) return;
    platform::removeFile(installation_.record);
    if (!platform::removeEmptyFolder(installation_.recordsFolder)) return;
    platform::removeFile(installation_.icon);
    platform::removeEmptyFolder(installation_.programsFolder);
}
