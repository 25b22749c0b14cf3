#pragma once
// The per-installation data folder and the settings file in it. Paths are file-system bytes; folders end
// with "/".

#include <QByteArray>

// The folder of a file path, with its trailing "/".
QByteArray FolderOf(const QByteArray& path);

// A file name without its folder and without its last extension ("/a/Abc.exe" gives "Abc").
QByteArray NameWithoutExtension(const QByteArray& path);

// Eight hexadecimal digits naming an installation: CRC-32 of the long form of its folder, trimmed and
// upper-cased (ASCII). "00000000" when the folder has no long form (it does not exist).
QByteArray InstallationCode(const QByteArray& executableFolder);

// The user's application-data folder + "Ondaline Plugin RDS/" + installation code + "/".
QByteArray ComputeDataFolder(const QByteArray& executableFolder);

// Creates folder with its parents, ignoring every error; returns it when it exists afterwards, else the
// executable's folder.
QByteArray PrepareDataFolder(const QByteArray& folder, const QByteArray& executableFolder);

// The settings file: folder + the executable's file name with its extension replaced by ".ini" (appended
// when it has none).
QByteArray SettingsPath(const QByteArray& folder, const QByteArray& executable);
