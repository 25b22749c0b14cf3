/*
 * Builds the description of one installation from its executable path and data folder, and the
 * values of its installed-programs record. IsLauncherOf reads a launcher file and checks whether
 * it starts this executable.
 */
#include "app/installation.h"

#include "app/dossier_donnees.h"
#include "core/shortcut.h"
#include "core/utilities.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

namespace {

// One name feeds the launcher names, the programs folder and every record name, so all of them
// stay matched.
const QByteArray programName = "Ondaline Plugin RDS";

} // namespace

Installation Installation::Describe(const QByteArray& executable, const QByteArray& dossierDonnees) {
    Installation i;
    i.executable = executable;
    i.folder = FolderOf(executable);
    // The code comes from the executable's folder, so copies in different folders get different
    // records.
    i.code = InstallationCode(i.folder);
    i.dossierDonnees = dossierDonnees;
    i.settings = SettingsPath(dossierDonnees, executable);
    i.desktopLauncher = ShortcutFileName(DossierSpecial(FolderCommonDesktop) + programName);
    i.menuLauncher = ShortcutFileName(DossierSpecial(FolderStartMenuPrograms) + programName);
    // A separator is added after dataHome() before the program's name.
    i.programsFolder = platform::dataHome() + '/' + programName + '/';
    i.recordsFolder = i.programsFolder + "installed/";
    // For example, "<programs folder>installed/Ondaline Plugin RDS_<code>.ini".
    i.record = i.recordsFolder + RecordName(i.code) + ".ini";
    i.icon = i.programsFolder + "ondaline-plugin-rds.svg";
    return i;
}

QByteArray RecordName(const QByteArray& code) {
    return programName + '_' + code;
}

QList<platform::KeyValue> RecordValues(const Installation& installation) {
    // The version is formatted once, so DisplayName and DisplayVersion always agree.
    const QByteArray version = FormatVersion(ProgramVersion(), 4);
    return {
        {"InstallLocation", installation.folder},
        {"DisplayName", programName + ' ' + version},
        {"DisplayVersion", version},
        {"DisplayIcon", installation.executable},
        {"HelpLink", ProgramWebSite},
        {"Publisher", ProgramPublisher},
        {"UninstallString", platform::desktopExecArgument(installation.executable) + " /U"},
    };
}

bool IsLauncherOf(const QByteArray& path, const Installation& installation) {
    const platform::FileContents launcher = platform::readWholeFile(path);
    // A launcher that is missing or cannot be read counts as not ours.
    if (launcher.status != platform::FileContents::Status::Ok) return false;
    const QByteArray exec = "Exec=" + ShortcutCommand(installation.executable);
    // Whole lines are compared for equality, so a line whose Exec names a different executable
    // path does not match.
    return launcher.bytes.split('\n').contains(exec);
}
