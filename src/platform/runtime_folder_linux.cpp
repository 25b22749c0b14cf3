#include "platform/runtime_folder.h"

#include <QtGlobal>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool ensurePrivateFolder(const QByteArray& folder) {
    if (folder.isEmpty()) return false;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0) return false;
    // Another user could have created the folder first in a shared /tmp: never trust it then.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

namespace {

// The lock and hand-off files are opened by name: another user able to write to the folder could put his own
// in their place.
bool closedToOthers(const QByteArray& folder) {
    struct stat st {};
    return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 022) == 0;
}

QByteArray privateName() {
    return "/ondaline-plugin-rds-" + QByteArray::number(::geteuid());
}

} // namespace

QByteArray userRuntimeFolder() {
    QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    while (xdg.size() > 1 && xdg.endsWith('/'))
        xdg.chop(1);
    if (xdg.startsWith('/')) {
        if (closedToOthers(xdg)) return xdg;
        if (ensurePrivateFolder(xdg + privateName())) return xdg + privateName();
    }
    const QByteArray fallback = "/tmp" + privateName();
    return ensurePrivateFolder(fallback) ? fallback : QByteArray();
}

} // namespace platform
