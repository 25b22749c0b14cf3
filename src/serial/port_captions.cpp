/*
 * Builds the text the port list shows for each entry by matching it against the machine's serial
 * port records. An entry equal to a record's path shows that adapter's description with its kernel
 * name. An entry ending in a record's kernel name shows the entry beside that adapter's
 * description. Any other entry is shown as it is, or with "(absent)" when it looks like a path but
 * is no character device now. The one-argument overload reads the records at the moment of the
 * call and hands them to the two-argument one.
 */
#include "serial/port_captions.h"

#include "core/cp1252.h"
#include "serial/builtinencoder.h"

#include <algorithm>

namespace {

// sysfs gives UTF-8; the list shows Windows-1252.
QByteArray fromSystem(const QByteArray& text) {
    return cp1252::fromUnicode(QString::fromUtf8(text));
}

// Maker, model and "(serial)" are joined with a space only between parts that are present: for
// example, no maker, model "X" and serial "1" give "X (1)". All three empty gives an empty text.
QByteArray adapterText(const platform::SerialPortInfo& port) {
    QByteArray text = port.maker;
    if (!port.model.isEmpty()) text += (text.isEmpty() ? "" : " ") + port.model;
    if (!port.serialNumber.isEmpty()) text += (text.isEmpty() ? "" : " ") + ("(" + port.serialNumber + ")");
    return fromSystem(text);
}

QByteArray captionOf(const platform::SerialPortInfo& port) {
    const QByteArray adapter = adapterText(port);
    // True when the kernel name adds nothing: "/dev/ttyUSB0" already ends in "/ttyUSB0". An empty
    // kernel name counts the same.
    const bool namedAfterKernel = port.kernelName.isEmpty() || port.path.endsWith('/' + port.kernelName);
    if (adapter.isEmpty()) return namedAfterKernel ? port.path : port.path + " \x96 " + port.kernelName;
    return adapter + " \x96 " + port.kernelName;
}

} // namespace

QByteArrayList PortCaptions(const QByteArrayList& entries, const QList<platform::SerialPortInfo>& machine) {
    QByteArrayList captions;
    for (const QByteArray& entry : entries) {
        const auto known = std::find_if(machine.begin(), machine.end(),
                                        [&](const platform::SerialPortInfo& port) { return port.path == entry; });
        // A kernel name stored by an older version, of an adapter listed by its stable name: said apart.
        const auto byKernelName =
            std::find_if(machine.begin(), machine.end(), [&](const platform::SerialPortInfo& port) {
                // A record without adapter text is skipped, since its match would add nothing to
                // the entry. The first record that fits wins.
                return !port.kernelName.isEmpty() && entry.endsWith('/' + port.kernelName) &&
                       !adapterText(port).isEmpty();
            });
        // An exact path match is preferred over a kernel-name match.
        if (known != machine.end())
            captions.append(captionOf(*known));
        else if (byKernelName != machine.end())
            captions.append(entry + " \x96 " + adapterText(*byKernelName));
        else if (!entry.contains('/') || platform::isCharacterDevice(entry))
            captions.append(entry);
        else
            captions.append(entry + " (absent)");
    }
    return captions;
}

QByteArrayList PortCaptions(const QByteArrayList& entries) {
    return PortCaptions(entries, platform::listSerialPortInfo(MachineSysRoot(), MachineDevRoot()));
}
