#pragma once
// Every file, link and folder under a root with its contents, to compare a whole tree before and after an
// operation (paths relative to the root, file-system bytes; folders end with "/", links show "-> target").

#include <QByteArray>
#include <QFile>
#include <QMap>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

inline void walk(const QByteArray& root, const QByteArray& relative, QMap<QByteArray, QByteArray>& out) {
    DIR* d = ::opendir((root + relative).constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name = e->d_name;
        if (name == "." || name == "..") continue;
        const QByteArray path = relative + name;
        struct stat info {};
        if (::lstat((root + path).constData(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            out[path + '/'] = {};
            walk(root, path + '/', out);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink((root + path).constData(), target, sizeof target);
            out[path] = "-> " + QByteArray(target, n > 0 ? int(n) : 0);
        } else {
            QFile f(QFile::decodeName(root + path));
            out[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        }
    }
    ::closedir(d);
}

inline QMap<QByteArray, QByteArray> fileTree(const QByteArray& root) {
    QMap<QByteArray, QByteArray> out;
    walk(root.endsWith('/') ? root : root + '/', {}, out);
    return out;
}

} // namespace testsupport
