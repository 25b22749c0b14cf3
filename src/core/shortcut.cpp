/*
 * Writes shortcut files. ShortcutFileName settles the path from its extension, and CreerRaccourci
 * then writes either an internet shortcut or a launcher. The launcher is written only when
 * LauncherPossible accepts its target, arguments and icon, and its Exec line comes from
 * ShortcutCommand. Both helpers look only at the part after the last "/".
 */
#include "core/shortcut.h"

#include "core/cp1252.h"
#include "core/inidocument.h"
#include "core/text.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"

#include <algorithm>

namespace {

// Upper-cased so that callers compare against ".URL" or ".DESKTOP" in any case: "a/b.Url" gives
// ".URL", and "dir.x/file" gives empty because the dot lies in the folder.
QByteArray extension(const QByteArray& file) {
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    const qsizetype point = name.lastIndexOf('.');
    return point < 0 ? QByteArray() : textrules::toUpperAscii(name.mid(point));
}

// Called on a path from ShortcutFileName, which always has an extension, so "/x/Radio.desktop"
// gives "Radio".
QByteArray displayName(const QByteArray& file) {
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    return name.left(name.lastIndexOf('.'));
}

} // namespace

QByteArray ShortcutFileName(const QByteArray& file) {
    const QByteArray ext = extension(file);
    // "radio" becomes "radio.desktop", while "Radio.DESKTOP" and "site.url" are kept as they are.
    return ext == ".DESKTOP" || ext == ".URL" ? file : file + ".desktop";
}

QByteArray ShortcutCommand(const QByteArray& target, const QList<QByteArray>& arguments) {
    // The target is the first word of the command, ahead of the arguments.
    return platform::desktopExec(QList<QByteArray>{target} + arguments);
}

bool LauncherPossible(const QByteArray& target, const QList<QByteArray>& arguments, const QByteArray& icon) {
    // An empty argument list passes the all_of check, leaving only the target and icon to be
    // tested.
    return std::all_of(arguments.begin(), arguments.end(), platform::isValidUtf8) && platform::isValidUtf8(target) &&
           platform::isValidUtf8(icon);
}

bool CreerRaccourci(const QByteArray& target, const QByteArray& file, const QByteArray& description,
                    const QList<QByteArray>& arguments, const QByteArray& icon, const QByteArray& categories) {
    const QByteArray path = ShortcutFileName(file);
    // The test uses the final path, so a ".url" shortcut skips the UTF-8 check and stores target
    // unchanged.
    if (extension(path) == ".URL") {
        IniDocument shortcut;
        shortcut.setValue("InternetShortcut", "URL", target);
        return platform::replaceFile(path, shortcut.toBytes());
    }
    if (!LauncherPossible(target, arguments, icon)) return false;
    // The description is converted from Windows-1252 to UTF-8, while the name, icon and categories
    // pass through as bytes.
    const QByteArray text = platform::desktopLauncherText(displayName(path), cp1252::toUnicode(description).toUtf8(),
                                                          ShortcutCommand(target, arguments), icon, categories);
    return platform::replaceFile(path, text);
}
