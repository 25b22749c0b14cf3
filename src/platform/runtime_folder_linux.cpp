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

QByteArray userRuntimeFolder() {
    QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    while (xdg.size() > 1 && xdg.endsWith('/'))
        xdg.chop(1);
    struct stat st {};
    if (xdg.startsWith('/') && ::stat(xdg.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return xdg;
    const QByteArray fallback = "/tmp/ondaline-plugin-rds-" + QByteArray::number(::geteuid());
    return ensurePrivateFolder(fallback) ? fallback : QByteArray();
}

} // namespace platform
