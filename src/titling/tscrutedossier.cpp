/*
 * Walks a folder tree for TScruteDossier and matches names against file-search patterns. Execute
 * emits OnExecute before it resets the current-entry state and the stop flag, so a stop requested
 * from OnExecute is undone. walk then reports the folder's files through reportFiles. After that
 * it lists the folder once more for subfolders, recursing depth first. Each folder is read once
 * per pattern plus once for subfolders, and the stop flag is checked before every entry.
 */
#include "titling/tscrutedossier.h"

#include "platform/foldersearch.h"

#include <QCoreApplication>
#include <QMetaMethod>

namespace {

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" and "?" wildcards, ASCII case folded; on a mismatch after a "*", that "*" takes one more character.
bool wildcardMatch(const QByteArray& name, QByteArrayView pattern) {
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || foldAscii(pattern[p]) == foldAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (starAt >= 0) {
            // On a mismatch, the last "*" takes one more name character. For "a*c" on "abcc", "b"
            // goes to the star, the first "c" matches, and the final "c" forces another step, so
            // the star takes "bc".
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void letEventsRun() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace

bool nameMatchesPattern(const QByteArray& name, const QByteArray& pattern) {
    if (name.isEmpty() || pattern.isEmpty()) return false;
    // For "*.*", the shortened pattern "*" also matches a dotless name such as "README".
    return wildcardMatch(name, pattern) ||
           (pattern.endsWith(".*") && wildcardMatch(name, QByteArrayView(pattern).chopped(2)));
}

TScruteDossier::TScruteDossier(QObject* parent) : QObject(parent) {}

void TScruteDossier::Execute() {
    emit OnExecute(this);
    stop_ = false;
    currentFile_.clear();
    currentSize_ = 0;
    currentTime_ = 0;
    currentFolder_.clear();
    walk(dossier_, 0);
    emit OnFinExecute(this);
}

void TScruteDossier::walk(QByteArray folder, int level) {
    // Files of levels past maxPenetration_ are never searched. The folders at those levels have
    // already been reported by the level above.
    if (level > maxPenetration_) return;
    if (folder.endsWith('/')) folder.chop(1); // "/" itself becomes "", so that its entries read "/name"
    reportFiles(folder);
    platform::FolderSearch search(folder + '/');
    platform::FolderEntry entry;
    while (!stop_ && search.next(entry)) {
        if (!entry.isFolder) continue;
        const QByteArray path = folder + '/' + entry.name;
        currentFolder_ = path;
        emit OnDossier(this, path);
        // A linked folder is reported but not entered: a link back up the tree would never end.
        if (sousDossier_ && !stop_ && !entry.isLink) walk(path, level + 1);
        letEventsRun();
    }
}

void TScruteDossier::reportFiles(const QByteArray& folder) {
    static const QMetaMethod onFichier = QMetaMethod::fromSignal(&TScruteDossier::OnFichier);
    for (const QByteArray& pattern : filtre_.split(';')) {
        platform::FolderSearch search(folder + '/');
        platform::FolderEntry entry;
        while (!stop_ && search.next(entry)) {
            if (!nameMatchesPattern(entry.name, pattern)) continue;
            letEventsRun();
            // Events run for every matching entry, folders included. No path is built and the
            // current fields stay unchanged when nothing listens to OnFichier.
            if (entry.isFolder || !isSignalConnected(onFichier)) continue;
            const QByteArray path = folder + '/' + entry.name;
            currentFile_ = path;
            currentSize_ = entry.size;
            currentTime_ = entry.lastWrite;
            emit OnFichier(this, path);
        }
    }
}
