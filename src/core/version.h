#pragma once
// Version of an executable. Our executable carries the four-part version given to CMake.

#include <QByteArray>
#include <QtGlobal>

struct VersionRecord {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
};

// The version record of the executable at path. Raises AppError when the file carries none (only our own
// executable does).
VersionRecord InfoVersionFichier(const QByteArray& path);

// "%d", "%d.%d", "%d.%d.%d" for parts 1 to 3, "%d.%d.%d.%d" for any other value.
QByteArray VersionFichier(const QByteArray& path, int parts);

// The version compiled into this program.
VersionRecord ProgramVersion();

// The dotted form of a version record, with the part rule of VersionFichier.
QByteArray FormatVersion(const VersionRecord& version, int parts);
