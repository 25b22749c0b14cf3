#include "app/generalsettings.h"

#include "core/settings_table.h"
#include "ui/tabs.h"

#include <algorithm>

namespace {

int limiter(int valeur, int ecran, int minimum, int maximum) {
    return std::clamp(std::min(valeur, ecran), minimum, std::max(minimum, maximum));
}

} // namespace

QRect RestaurerGeometrie(const FichierIni& fichier, QSize ecran, QSize actuelle, const LimitesTaille& limites) {
    const int largeur = limiter(settings::read(fichier, settings::WindowWidth, actuelle.width()), ecran.width(),
                                limites.minimum.width(), limites.maximum.width());
    const int hauteur = limiter(settings::read(fichier, settings::WindowHeight, actuelle.height()), ecran.height(),
                                limites.minimum.height(), limites.maximum.height());
    const int gauche = settings::read(fichier, settings::WindowLeft, (ecran.width() - largeur) / 2);
    const int haut = settings::read(fichier, settings::WindowTop, (ecran.height() - hauteur) / 2);
    return QRect(gauche, haut, largeur, hauteur);
}

int RestaurerOnglet(const FichierIni& fichier, const QList<bool>& ongletVisible) {
    return PageVisibleSuivante(ongletVisible, settings::read(fichier, settings::OuterPage));
}

int RestaurerOngletRDS(const FichierIni& fichier, const QList<bool>& ongletVisible) {
    return PageVisibleSuivante(ongletVisible, settings::read(fichier, settings::InnerPage));
}

void ReglagesGeneraux::WMWindowPosChanged(const QRect& geometrie) {
    if (state_.DemarrageEnCours) return;
    settings::write(fichier_, {{settings::WindowWidth, geometrie.width()},
                               {settings::WindowHeight, geometrie.height()},
                               {settings::WindowTop, geometrie.top()},
                               {settings::WindowLeft, geometrie.left()}});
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
    settings::write(fichier_, {{settings::OuterPage, onglet}, {settings::InnerPage, ongletRDS}});
}
