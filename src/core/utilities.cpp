/*
 * String helpers over byte strings, and path helpers over platform calls. Special and temporary
 * folders pass through withSeparator, so each ends with "/".
 */
#include "core/utilities.h"

#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/user_dirs.h"

QByteArray ChaineGauche(const QByteArray& s, qsizetype n) {
    // A negative count gives empty through this check, not through left().
    return n <= 0 ? QByteArray() : s.left(n);
}

QByteArray ChaineDroite(const QByteArray& s, qsizetype n) {
    return n <= 0 ? QByteArray() : s.right(n);
}

QByteArray RemplacerTout(const QByteArray& search, const QByteArray& replacement, const QByteArray& subject) {
    if (search.isEmpty()) return subject;
    QByteArray result;
    qsizetype from = 0;
    // Searching resumes past each match, so matches never overlap: "aa" replaced by "b" in "aaaa"
    // gives "bb", and in "aaa" gives "ba".
    for (qsizetype at = subject.indexOf(search, from); at >= 0; at = subject.indexOf(search, from)) {
        result.append(subject.constData() + from, at - from);
        result.append(replacement);
        from = at + search.size();
    }
    // With a non-empty search, from stays 0 only when nothing matched, so the subject comes back
    // unchanged.
    if (from == 0) return subject;
    result.append(subject.constData() + from, subject.size() - from);
    return result;
}

QByteArray SupprimerTout(const QByteArray& search, const QByteArray& subject) {
    return RemplacerTout(search, QByteArray(), subject);
}

QByteArray CheminLong(const QByteArray& path) {
    QByteArray canonical = platform::canonicalPath(path);
    // The slash is restored only when the argument had one and the canonical path is a directory,
    // so "/tmp/x/" stays "/tmp/x/" when x is a folder.
    if (!canonical.isEmpty() && path.endsWith('/') && !canonical.endsWith('/') && platform::isDirectory(canonical))
        canonical.append('/');
    return canonical;
}

namespace {
QByteArray withSeparator(QByteArray folder) {
    if (!folder.endsWith('/')) folder.append('/');
    return folder;
}
} // namespace

QByteArray DossierSpecial(int identifier) {
    switch (identifier) {
    case FolderStartMenuPrograms:
        return withSeparator(platform::dataHome() + "/applications");
    case FolderCommonDesktop:
        return withSeparator(platform::desktopDir());
    case FolderApplicationData:
        return withSeparator(platform::configHome());
    default:
        // An unknown identifier gives the root, which already ends with "/".
        return "/";
    }
}

QByteArray DossierTemporaire() {
    return withSeparator(platform::tempDir());
}

QByteArray FichierTemporaire(const QByteArray& extension, const QByteArray& contents) {
    // The "uis" prefix and the extension make the name. The path comes back from createUniqueFile.
    return platform::createUniqueFile(DossierTemporaire(), "uis", extension, contents);
}

QByteArray ExecutablePath() {
    return platform::executablePath();
}
