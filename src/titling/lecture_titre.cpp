/*
 * Reads a title file's first line in 4096-byte chunks through PremiereLigne, whose answer stops
 * the reading as soon as the line is complete.
 */
#include "titling/lecture_titre.h"

#include "platform/text_file.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr qsizetype kTailleMorceau = 4096;

} // namespace

bool PremiereLigne::Ajouter(QByteArrayView morceau) {
    if (complete_) return false;
    // A chunk "Song\r\nNext" yields "Song" and returns false, ending the read; a chunk with
    // neither LF nor 1A is kept whole, minus CRs, and asks for more.
    const auto fin = std::find_if(morceau.begin(), morceau.end(), [](char c) { return c == '\n' || c == '\x1A'; });
    complete_ = fin != morceau.end();
    std::copy_if(morceau.begin(), fin, std::back_inserter(ligne_), [](char c) { return c != '\r'; });
    return !complete_;
}

LectureTitre LireTitre(const QByteArray& chemin) {
    LectureTitre lecture;
    const platform::FileKind nature = platform::fileKind(chemin);
    lecture.existe = nature == platform::FileKind::Regular || nature == platform::FileKind::Other;
    if (nature != platform::FileKind::Regular) return lecture;
    PremiereLigne ligne;
    platform::readChunks(chemin, kTailleMorceau, [&](QByteArrayView morceau) { return ligne.Ajouter(morceau); });
    lecture.titre = ligne.Ligne();
    return lecture;
}
