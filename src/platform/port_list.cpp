#include "platform/port_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// Pseudo-terminal slaves of the Unix 98 kind use majors 136 to 143.
constexpr unsigned kPtySlaveFirstMajor = 136;
constexpr unsigned kPtySlaveLastMajor = 143;

bool hasDriver(const QString& ttyDir) {
    return QFileInfo::exists(ttyDir + QStringLiteral("/device/driver"));
}

// Legacy 8250 ports exist for every configured slot; "type" 0 means no UART answered there.
bool uartPresent(const QString& ttyDir) {
    QFile type(ttyDir + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly)) return false;
    return type.readAll().trimmed().toInt() != 0;
}

bool leadsToPseudoTerminal(const QString& linkPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(linkPath).constData(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return m >= kPtySlaveFirstMajor && m <= kPtySlaveLastMajor;
}

QString devicePath(const QByteArray& devRoot, const QString& name) {
    return QFile::decodeName(devRoot) + QLatin1Char('/') + name;
}

} // namespace

QByteArrayList listSerialPorts(const QByteArray& sysTtyRoot, const QByteArray& devRoot) {
    QByteArrayList names;
    const QDir sys(QFile::decodeName(sysTtyRoot));
    for (const QString& name : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString dir = sys.filePath(name);
        if (!hasDriver(dir)) continue;
        if (name.startsWith(QLatin1String("ttyS")) && !uartPresent(dir)) continue;
        names.append(QFile::encodeName(devicePath(devRoot, name)));
    }
    const QDir dev(QFile::decodeName(devRoot));
    for (const QFileInfo& entry : dev.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() && leadsToPseudoTerminal(entry.absoluteFilePath()))
            names.append(QFile::encodeName(devicePath(devRoot, entry.fileName())));
    }
    return names;
}

} // namespace platform
