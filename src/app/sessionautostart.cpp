/*
 * Keeps this copy's autostart entry in step with the option. apply writes entryText's launcher
 * only when the file differs from it. Removal goes through isOwnEntry, which looks for the exact
 * Exec line this copy would write.
 */
#include "app/sessionautostart.h"

#include "core/cp1252.h"
#include "core/shortcut.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "platform/user_dirs.h"
#include "ui/titre_programme.h"

QByteArray SessionAutostart::entryPath(const Installation& installation) {
    return platform::configHome() + "/autostart/ondaline-plugin-rds-" + installation.code + ".desktop";
}

QByteArray SessionAutostart::entryText() const {
    const QByteArray exec = ShortcutCommand(installation_.executable, {StartArgument});
    const QByteArray comment = cp1252::toUnicode(TitreProgramme(true)).toUtf8();
    return platform::desktopLauncherText("Ondaline Plugin RDS", comment, exec, installation_.icon) +
           "TryExec=" + platform::desktopString(installation_.executable) + "\nX-GNOME-Autostart-enabled=true\n";
}

bool SessionAutostart::isOwnEntry(const QByteArray& path) const {
    const platform::FileContents entry = platform::readWholeFile(path);
    // A missing or unreadable file counts as not ours, which remove takes as nothing to do.
    if (entry.status != platform::FileContents::Status::Ok) return false;
    // Built like the command in entryText, so an entry this copy wrote is recognised. Another path
    // or argument does not match the whole line.
    const QByteArray exec = "Exec=" + ShortcutCommand(installation_.executable, {StartArgument});
    return entry.bytes.split('\n').contains(exec);
}

bool SessionAutostart::apply(bool enabled) const {
    if (!enabled) return remove();
    const QByteArray path = entryPath(installation_);
    // Makes the folder part, with its trailing slash, before the entry is written.
    if (!platform::makeFolders(path.left(path.lastIndexOf('/') + 1))) return false;
    const QByteArray text = entryText();
    // Rewritten only when it differs: the check at every start leaves the folder untouched.
    const platform::FileContents current = platform::readWholeFile(path);
    if (current.status == platform::FileContents::Status::Ok && current.bytes == text) return true;
    return platform::replaceFile(path, text);
}

bool SessionAutostart::remove() const {
    const QByteArray path = entryPath(installation_);
    // A file there that starts something else is not ours to remove.
    if (!isOwnEntry(path)) return true;
    return platform::removeFile(path);
}
