#include "app/startsequence.h"

#include "core/apperror.h"

void SequenceDemarrage::Ajouter(QByteArray nom, std::function<void()> etape) {
    etapes_.append({std::move(nom), std::move(etape)});
}

bool SequenceDemarrage::Remplacer(const QByteArray& nom, std::function<void()> etape) {
    for (Etape& existante : etapes_) {
        if (existante.nom == nom) {
            existante.corps = std::move(etape);
            return true;
        }
    }
    return false;
}

bool SequenceDemarrage::Executer() {
    arretee_.clear();
    for (const Etape& etape : etapes_) {
        bool echec = false;
        guarded([&] {
            echec = true;
            etape.corps();
            echec = false;
        });
        if (echec) {
            arretee_ = etape.nom;
            return false;
        }
    }
    return true;
}

void SansErreur(const std::function<void()>& corps) noexcept {
    try {
        corps();
    } catch (...) {
        // Ignored on purpose: the caller's step carries on whatever happened.
    }
}
