/*
 * Keeps the main window's size, position and tab choices in the settings file's general section.
 * Restoring limits the stored size to the screen and the window's limits, and centres the window
 * when no position is stored. The handlers write back on each move and each tab change, and once
 * more on close.
 */
#include "app/reglagesgeneraux.h"

#include "ui/onglets.h"

#include <algorithm>

namespace {

const QByteArray general = "G\xE9n\xE9ral";

int limiter(int valeur, int ecran, int minimum, int maximum) {
    // The value is first cut to the screen, then clamped to [minimum, max(minimum, maximum)], so a
    // maximum below the minimum still gives a valid range. For example, 2000 on a 1920 screen with
    // limits 400..5000 gives 1920.
    return std::clamp(std::min(valeur, ecran), minimum, std::max(minimum, maximum));
}

} // namespace

QRect RestaurerGeometrie(const FichierIni& fichier, QSize ecran, QSize actuelle, const LimitesTaille& limites) {
    const int largeur = limiter(fichier.LireEntier(general, "Largeur", actuelle.width()), ecran.width(),
                                limites.minimum.width(), limites.maximum.width());
    const int hauteur = limiter(fichier.LireEntier(general, "Hauteur", actuelle.height()), ecran.height(),
                                limites.minimum.height(), limites.maximum.height());
    // The default centres the already limited size: a 1920 screen and a width of 1000 give 460.
    const int gauche = fichier.LireEntier(general, "Gauche", (ecran.width() - largeur) / 2);
    const int haut = fichier.LireEntier(general, "Haut", (ecran.height() - hauteur) / 2);
    return QRect(gauche, haut, largeur, hauteur);
}

int RestaurerOnglet(const FichierIni& fichier, const QList<bool>& ongletVisible) {
    return PageVisibleSuivante(ongletVisible, fichier.LireEntier(general, "Onglet", 0));
}

int RestaurerOngletRDS(const FichierIni& fichier, const QList<bool>& ongletVisible) {
    return PageVisibleSuivante(ongletVisible, fichier.LireEntier(general, "Onglet RDS", 0));
}

void ReglagesGeneraux::WMWindowPosChanged(const QRect& geometrie) {
    // Moves during startup are not stored, so the restore's own geometry change does not write the
    // file back.
    if (state_.DemarrageEnCours) return;
    fichier_.EcrireEntiers(general, {{"Largeur", geometrie.width()},
                                     {"Hauteur", geometrie.height()},
                                     {"Haut", geometrie.top()},
                                     {"Gauche", geometrie.left()}});
}

void ReglagesGeneraux::ClasseurRDSChange(int onglet, int ongletRDS) {
    EcrireOnglets(onglet, ongletRDS);
}

void ReglagesGeneraux::FormClose(int onglet, int ongletRDS) noexcept {
    try {
        ClasseurRDSChange(onglet, ongletRDS);
    } catch (...) {
        // Closing must not be held up by a settings file that cannot be written.
    }
}

void ReglagesGeneraux::EcrireOnglets(int onglet, int ongletRDS) {
    fichier_.EcrireEntiers(general, {{"Onglet", onglet}, {"Onglet RDS", ongletRDS}});
}
