#pragma once
// The "Général" section of the settings file: the main window's geometry and selected pages, how they are
// restored at start and when the window's handlers write them.

#include "core/inifile.h"
#include "core/programstate.h"

#include <QList>
#include <QRect>
#include <QSize>

// Size limits of the window, as the window itself enforces them.
struct LimitesTaille {
    QSize minimum;
    QSize maximum;
};

// Geometry to apply at start. Width and height are read (default: the current size), limited to the screen,
// then to the window's limits; left and top are read as they are, defaulting to the centre of the screen
// computed with the size just obtained.
QRect RestaurerGeometrie(const FichierIni& fichier, QSize ecran, QSize actuelle, const LimitesTaille& limites);

// The stored page of each page control ("Onglet", "Onglet RDS", default 0), led to a page with a visible tab.
int RestaurerOnglet(const FichierIni& fichier, const QList<bool>& ongletVisible);
int RestaurerOngletRDS(const FichierIni& fichier, const QList<bool>& ongletVisible);

// The writers of the section with their conditions. Write failures raise EIniWrite unless stated.
class ReglagesGeneraux {
public:
    // Nothing is written once fichier is sealed (an uninstall is under way).
    ReglagesGeneraux(FichierIni& fichier, const ProgramState& state) : fichier_(fichier), state_(state) {}

    // Window moved, resized, shown or hidden: Largeur, Hauteur, Haut, Gauche, in that order. Nothing while the
    // start sequence runs.
    void WMWindowPosChanged(const QRect& geometrie);
    // The user chose a page: Onglet, Onglet RDS.
    void ClasseurRDSChange(int onglet, int ongletRDS);
    // Every close attempt: the pages as above; a failure is ignored, the close goes on.
    void FormClose(int onglet, int ongletRDS) noexcept;

private:
    void EcrireOnglets(int onglet, int ongletRDS);

    FichierIni& fichier_;
    const ProgramState& state_;
};
