#include "core/version.h"

#include "core/apperror.h"
#include "core/utilities.h"
#include "core/version_info.h"

VersionRecord ProgramVersion() {
    return {ONDALINE_VERSION_MAJOR, ONDALINE_VERSION_MINOR, ONDALINE_VERSION_PATCH, ONDALINE_VERSION_TWEAK};
}

VersionRecord InfoVersionFichier(const QByteArray& path) {
    // Only our own executable carries a version; it is recognised by its canonical path, so a symbolic link
    // or a relative path to it counts too.
    const QByteArray own = CheminLong(ExecutablePath());
    const QByteArray asked = CheminLong(path);
    if (own.isEmpty() || asked != own)
        throw AppError("Le type de ressource sp\xE9"
                       "cifi\xE9 est introuvable dans le fichier image : " +
                       path);
    return ProgramVersion();
}

QByteArray FormatVersion(const VersionRecord& version, int parts) {
    const quint16 numbers[] = {version.major, version.minor, version.release, version.build};
    const int count = (parts >= 1 && parts <= 3) ? parts : 4;
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out.append('.');
        out.append(QByteArray::number(numbers[i]));
    }
    return out;
}

QByteArray VersionFichier(const QByteArray& path, int parts) {
    return FormatVersion(InfoVersionFichier(path), parts);
}
