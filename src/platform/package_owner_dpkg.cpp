/*
 * Asks dpkg-query -S which package lists a path and picks the exact match from its output; a
 * timeout, a crash or a non-zero exit counts as no owner. Separately decides from the folder's
 * write access and sticky bit whether the current user may delete a file.
 */
#include "platform/package_owner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kWaitMs = 5000;

// "pkg1, pkg2: /path" lines; dpkg matches its argument as a pattern, so the path is compared here exactly.
QByteArray packageListing(const QByteArray& listing, const QByteArray& path) {
    for (const QByteArray& line : listing.split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon <= 0 || line.mid(colon + 2) != path) continue;
        // Lines without ": " or with another path are skipped; for /usr/bin/x, "libfoo:amd64, bar:
        // /usr/bin/x" gives "libfoo", the part after its colon cut off.
        const QByteArray first = line.left(colon).split(',').front().trimmed();
        // "diversion by x from: /path" lines are no ownership.
        if (!first.contains(' ')) return first.split(':').front();
    }
    return {};
}

} // namespace

QByteArray owningPackage(const QByteArray& path) {
    const QString dpkgQuery = QStandardPaths::findExecutable("dpkg-query");
    if (path.isEmpty() || dpkgQuery.isEmpty()) return {};
    QProcess process;
    process.setProgram(dpkgQuery);
    process.setArguments({"-S", QFile::decodeName(path)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(kWaitMs)) {
        // A hung query is killed and reaped before giving up.
        process.kill();
        process.waitForFinished(kWaitMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    return packageListing(process.readAllStandardOutput(), path);
}

bool userMayRemove(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return false;
    // A path right under the root has "/" as its folder.
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    struct stat folderInfo {};
    struct stat fileInfo {};
    if (::access(folder.constData(), W_OK | X_OK) != 0 || ::stat(folder.constData(), &folderInfo) != 0 ||
        ::lstat(path.constData(), &fileInfo) != 0)
        return false;
    const uid_t me = ::geteuid();
    // In a sticky folder only root, the file's owner or the folder's owner may delete.
    return !(folderInfo.st_mode & S_ISVTX) || me == 0 || fileInfo.st_uid == me || folderInfo.st_uid == me;
}

} // namespace platform
