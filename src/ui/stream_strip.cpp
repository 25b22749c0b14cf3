#include "ui/stream_strip.h"

namespace bandeau {

int Largeur(int largeurTexte) {
    const int arrondie = (largeurTexte + Cote - 1) / Cote * Cote;
    return arrondie > Cote ? arrondie + Cote : arrondie;
}

QList<int> Decalages(int largeurBandeau) {
    QList<int> decalages;
    for (int q = 0; q + Cote <= largeurBandeau; q += Pas)
        decalages.append(q);
    return decalages;
}

QByteArray Ordre(int nombreImages) {
    if (nombreImages == 1) return QByteArray::number(PremiereImage);
    QByteArray ordre = "1,";
    for (int i = 0; i < nombreImages; ++i)
        ordre += QByteArray::number(PremiereImage + i) + ',';
    return ordre + '1';
}

} // namespace bandeau
