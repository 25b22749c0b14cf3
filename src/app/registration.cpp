/*
 * Registers one installation. installIcon first puts the bundled icon in the programs folder,
 * because the launchers name installation.icon. Then, only when LauncherPossible accepts the
 * executable path and icon, createLaunchers writes the desktop launcher and, for a copy no system
 * package lists, the menu launcher. writeRecord runs in every case, and RegisterInstallation
 * returns empty, or the user message when the launchers were skipped.
 */
#include "app/registration.h"

#include "app/installation.h"
#include "core/shortcut.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "platform/user_dirs.h"
#include "ui/titre_programme.h"

#include <QFile>

namespace {

void installIcon(const Installation& installation) {
    const QByteArray icon = ProgramIcon();
    // The icon is written only when its folder exists or could be made and the resource gave
    // bytes; an empty read leaves any earlier icon file in place.
    if (platform::makeFolders(installation.programsFolder) && !icon.isEmpty())
        platform::replaceFile(installation.icon, icon);
}

// Launchers are listed in the menu's audio and video section.
const QByteArray launcherCategories = "AudioVideo;Audio;";

// The file name without ".desktop": CreerRaccourci adds it back.
QByteArray withoutExtension(const QByteArray& launcher) {
    // With no dot, lastIndexOf gives -1 and left(-1) keeps the whole text, so "x" stays "x" while
    // "a/b.desktop" becomes "a/b".
    return launcher.left(launcher.lastIndexOf('.'));
}

void createLaunchers(const Installation& installation) {
    const QByteArray description = TitreProgramme(true);
    // The launcher is marked trusted only when CreerRaccourci reports that it was written.
    if (CreerRaccourci(installation.executable, withoutExtension(installation.desktopLauncher), description, {},
                       installation.icon, launcherCategories))
        platform::markLauncherTrusted(installation.desktopLauncher);
    // The applications folder belongs to the user's menu and may simply not exist yet; the desktop folder is
    // not made when missing.
    if (IsPackagedCopy(installation)) return;
    // Keeps the folder with its trailing slash: ".../applications/x.desktop" gives
    // ".../applications/".
    const QByteArray menu = installation.menuLauncher.left(installation.menuLauncher.lastIndexOf('/') + 1);
    if (platform::makeFolders(menu))
        CreerRaccourci(installation.executable, withoutExtension(installation.menuLauncher), description, {},
                       installation.icon, launcherCategories);
}

void writeRecord(const Installation& installation) {
    if (!platform::makeFolders(installation.recordsFolder)) return;
    platform::replaceFile(installation.record,
                          platform::keyFileText(RecordName(installation.code), RecordValues(installation)));
}

} // namespace

bool IsPackagedCopy(const Installation& installation) {
    for (const QByteArray& folder : platform::dataDirs())
        if (IsLauncherOf(folder + '/' + PackageLauncher, installation)) return true;
    return false;
}

QByteArray ProgramIcon() {
    QFile file(":/ondaline-plugin-rds.svg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray RegisterInstallation(const Installation& installation) {
    installIcon(installation);
    // Computed once because it decides both whether launchers are made and what is returned, while
    // the record is written either way.
    const bool launchersPossible = LauncherPossible(installation.executable, {}, installation.icon);
    if (launchersPossible) createLaunchers(installation);
    writeRecord(installation);
    if (launchersPossible) return {};
    return "Raccourcis non cr\xE9\xE9s : le chemin du programme n'est pas un texte UTF-8 valide (" +
           installation.executable + "). Renommez son dossier.";
}
