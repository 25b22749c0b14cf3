#include "platform/port_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMultiMap>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// Pseudo-terminal slaves of the Unix 98 kind use majors 136 to 143.
constexpr unsigned kPtySlaveFirstMajor = 136;
constexpr unsigned kPtySlaveLastMajor = 143;
// A USB tty sits two or three folders below its USB device (interface, then port) in sysfs.
constexpr int kUsbDeviceDepth = 4;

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

QByteArray devicePath(const QByteArray& devRoot, const QString& name) {
    return devRoot + '/' + QFile::encodeName(name);
}

QByteArray readAttribute(const QString& folder, const char* name) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.read(256).trimmed() : QByteArray();
}

// Maker, model and serial number come from the USB device the tty belongs to, a few folders up.
void describeAdapter(const QString& ttyDir, SerialPortInfo& info) {
    QString folder = QFileInfo(ttyDir + QStringLiteral("/device")).canonicalFilePath();
    for (int depth = 0; depth < kUsbDeviceDepth && !folder.isEmpty(); ++depth) {
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor"))) {
            info.maker = readAttribute(folder, "manufacturer");
            info.model = readAttribute(folder, "product");
            info.serialNumber = readAttribute(folder, "serial");
            return;
        }
        folder = QFileInfo(folder).path();
    }
}

// udev's stable names: link name -> kernel name of the device it leads to. Two adapters with the same serial
// number share one link, which leads to one of them: the other is listed by its kernel name.
QMultiMap<QString, QString> stableNames(const QByteArray& devRoot) {
    QMultiMap<QString, QString> byKernelName;
    const QDir byId(QFile::decodeName(devRoot + "/serial/by-id"));
    for (const QFileInfo& link :
         byId.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink()) byKernelName.insert(QFileInfo(link.symLinkTarget()).fileName(), link.fileName());
    }
    return byKernelName;
}

} // namespace

QList<SerialPortInfo> listSerialPortInfo(const QByteArray& sysTtyRoot, const QByteArray& devRoot) {
    QList<SerialPortInfo> ports;
    const QMultiMap<QString, QString> stable = stableNames(devRoot);
    const QDir sys(QFile::decodeName(sysTtyRoot));
    for (const QString& name : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString dir = sys.filePath(name);
        if (!hasDriver(dir)) continue;
        if (name.startsWith(QLatin1String("ttyS")) && !uartPresent(dir)) continue;
        SerialPortInfo info;
        info.kernelName = QFile::encodeName(name);
        // The first by-id name in order, so that the same adapter keeps the same entry.
        const QList<QString> links = stable.values(name);
        info.path =
            links.isEmpty()
                ? devicePath(devRoot, name)
                : devicePath(devRoot, QStringLiteral("serial/by-id/") + *std::min_element(links.begin(), links.end()));
        describeAdapter(dir, info);
        ports.append(info);
    }
    const QDir dev(QFile::decodeName(devRoot));
    for (const QFileInfo& entry : dev.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() && leadsToPseudoTerminal(entry.absoluteFilePath()))
            ports.append({devicePath(devRoot, entry.fileName()), {}, {}, {}, {}});
    }
    return ports;
}

QByteArrayList listSerialPorts(const QByteArray& sysTtyRoot, const QByteArray& devRoot) {
    QByteArrayList names;
    for (const SerialPortInfo& port : listSerialPortInfo(sysTtyRoot, devRoot))
        names.append(port.path);
    return names;
}

bool isCharacterDevice(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace platform
