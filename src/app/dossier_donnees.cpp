/*
 * Derives the per-installation data folder and the settings path from byte paths. The folder name
 * is a CRC-32 of the executable folder's normalised long form, so each copy of the program gets
 * its own folder.
 */
#include "app/dossier_donnees.h"

#include "core/crc32.h"
#include "core/text.h"
#include "core/utilities.h"

#include <QDir>
#include <QFileInfo>

namespace {

// With no "/" lastIndexOf gives -1, so the whole path is the name.
QByteArray fileName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Position of the dot that starts the last extension of a file name, or -1.
qsizetype extensionStart(const QByteArray& name) {
    return name.lastIndexOf('.');
}

} // namespace

QByteArray FolderOf(const QByteArray& path) {
    // "/a/Abc.exe" gives "/a/"; a path without "/" gives an empty folder.
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray NameWithoutExtension(const QByteArray& path) {
    const QByteArray name = fileName(path);
    const qsizetype point = extensionStart(name);
    // Only the last extension goes: "Abc.tar.gz" gives "Abc.tar", "Abc" stays "Abc".
    return point < 0 ? name : name.left(point);
}

QByteArray InstallationCode(const QByteArray& executableFolder) {
    // Trimming and upper-casing make folders that differ only in case or surrounding blanks share
    // one code.
    const QByteArray key = textrules::toUpperAscii(textrules::trimmed(CheminLong(executableFolder)));
    return CRC32Hexa(CRC32Chaine(key));
}

QByteArray ComputeDataFolder(const QByteArray& executableFolder) {
    return DossierSpecial(FolderApplicationData) + "Ondaline Plugin RDS/" + InstallationCode(executableFolder) + '/';
}

QByteArray PrepareDataFolder(const QByteArray& folder, const QByteArray& executableFolder) {
    const QString path = QFile::decodeName(folder);
    // Success of mkpath is not trusted; whether a folder exists afterwards decides.
    QDir().mkpath(path);
    return QFileInfo(path).isDir() ? folder : executableFolder;
}

QByteArray SettingsPath(const QByteArray& folder, const QByteArray& executable) {
    // "/d/" and "/x/Abc.exe" give "/d/Abc.ini".
    return folder + NameWithoutExtension(executable) + ".ini";
}
