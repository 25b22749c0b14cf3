/*
 * Turns a port error into the text the port page shows: a French cause chosen from the system
 * error number, then the error's own message. The group named in the access advice is the device
 * file's owning group.
 */
#include "serial/port_error_text.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

QByteArray SystemErrorCause(int error, const QByteArray& group) {
    // Several numbers share one cause. Any number not listed gives an empty result, and
    // PortErrorText then shows the message alone.
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "P\xE9riph\xE9rique absent";
    case EACCES:
    case EPERM:
        return "Acc\xE8s refus\xE9 : ajoutez l'utilisateur au groupe " + group + " (sudo adduser $USER " + group +
               "), puis fermez et rouvrez la session";
    case EBUSY:
        return "Port d\xE9j\xE0 utilis\xE9 par un autre programme";
    // The literal is split after each \xE9 followed by "e", because a hex escape would otherwise
    // take the "e" as one more hex digit.
    case EIO:
        return "Erreur d'entr\xE9"
               "e-sortie : le p\xE9riph\xE9rique a \xE9t\xE9 d\xE9"
               "branch\xE9 ou \xE9teint";
    case ENOTTY:
        return "Ce p\xE9riph\xE9rique n'est pas un port s\xE9rie";
    case EISDIR:
        return "C'est un dossier, pas un port s\xE9rie";
    case EINVAL:
        return "R\xE9glage refus\xE9 par le p\xE9riph\xE9rique";
    case EAGAIN:
    case ETIMEDOUT:
        return "Le p\xE9riph\xE9rique ne r\xE9pond pas";
    case ENOSPC:
    case ENOMEM:
        return "Ressources du syst\xE8me \xE9puis\xE9"
               "es";
    default:
        return {};
    }
}

QByteArray PortErrorText(const EComPort& error, const QByteArray& group) {
    // The error's WinCode value is read here as an errno number.
    const QByteArray cause = SystemErrorCause(error.WinCode(), group);
    return cause.isEmpty() ? error.Message() : cause + " \x96 " + error.Message();
}

QByteArray SerialDeviceGroup(const QByteArray& devicePath) {
    const QByteArray group = QFileInfo(QFile::decodeName(devicePath)).group().toLocal8Bit();
    // An unreadable owner gives an empty name; that and "root" both fall back to "dialout".
    return group.isEmpty() || group == "root" ? QByteArray("dialout") : group;
}
