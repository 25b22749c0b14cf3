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

inline void parcourir(const QByteArray& racine, const QByteArray& relatif, QMap<QByteArray, QByteArray>& out) {
    DIR* d = ::opendir((racine + relatif).constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nom = e->d_name;
        if (nom == "." || nom == "..") continue;
        const QByteArray chemin = relatif + nom;
        struct stat info {};
        if (::lstat((racine + chemin).constData(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            out[chemin + '/'] = {};
            parcourir(racine, chemin + '/', out);
        } else if (S_ISLNK(info.st_mode)) {
            char cible[4096];
            const ssize_t n = ::readlink((racine + chemin).constData(), cible, sizeof cible);
            out[chemin] = "-> " + QByteArray(cible, n > 0 ? int(n) : 0);
        } else {
            QFile f(QFile::decodeName(racine + chemin));
            out[chemin] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        }
    }
    ::closedir(d);
}

inline QMap<QByteArray, QByteArray> arborescence(const QByteArray& racine) {
    QMap<QByteArray, QByteArray> out;
    parcourir(racine.endsWith('/') ? racine : racine + '/', {}, out);
    return out;
}

} // namespace testsupport
