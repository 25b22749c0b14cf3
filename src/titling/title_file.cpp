#include "titling/title_file.h"

#include "core/text_encoding.h"
#include "platform/text_file.h"

namespace {

constexpr qsizetype kTailleMorceau = 4096;

} // namespace

int PremiereLigne::largeurUnite() const {
    return brut_.startsWith("\xFF\xFE") || brut_.startsWith("\xFE\xFF") ? 2 : 1;
}

// Looks for the line end in what arrived since the last look; cuts the line there when found.
bool PremiereLigne::chercherFin() {
    const int largeur = largeurUnite();
    const bool grosBoutiste = brut_.startsWith("\xFE\xFF");
    for (; examine_ + largeur <= brut_.size(); examine_ += largeur) {
        const auto octet = [&](qsizetype i) { return static_cast<unsigned char>(brut_[i]); };
        const unsigned unite = largeur == 1   ? octet(examine_)
                               : grosBoutiste ? (octet(examine_) << 8) | octet(examine_ + 1)
                                              : (octet(examine_ + 1) << 8) | octet(examine_);
        if (unite == '\n' || unite == 0x1A) {
            brut_.truncate(examine_);
            return true;
        }
    }
    return false;
}

bool PremiereLigne::Ajouter(QByteArrayView morceau) {
    if (complete_) return false;
    brut_.append(morceau);
    // A byte-order mark decides how to split: wait for its second byte.
    if (brut_.size() < 2 && (brut_.startsWith('\xFF') || brut_.startsWith('\xFE'))) return true;
    if (examine_ == 0 && largeurUnite() == 2) examine_ = 2;
    complete_ = chercherFin();
    return !complete_;
}

QByteArray PremiereLigne::Ligne() const {
    QByteArray ligne = brut_;
    if (largeurUnite() == 1) {
        ligne.removeIf([](char c) { return c == '\r'; });
        return texte::decodeToWindows1252(ligne);
    }
    // UTF-16: drop the CR units, keep the rest (a lone last byte included) in place.
    const qsizetype octetCr = brut_.startsWith("\xFE\xFF") ? 1 : 0;
    const char* lu = brut_.constData();
    char* ecrit = ligne.data();
    qsizetype garde = 0;
    for (qsizetype i = 0; i + 1 < brut_.size(); i += 2) {
        if (lu[i + octetCr] == '\r' && lu[i + 1 - octetCr] == '\0') continue;
        ecrit[garde++] = lu[i];
        ecrit[garde++] = lu[i + 1];
    }
    if (brut_.size() % 2 != 0) ecrit[garde++] = brut_.back();
    ligne.truncate(garde);
    return texte::decodeToWindows1252(ligne);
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
