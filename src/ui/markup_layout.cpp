// Laying the runs of a markup text out into lines.

#include "ui/markup.h"

#include <algorithm>

namespace {

struct Ligne {
    int premier = 0;
    int dernier = 0;
    int hauteur = 0;
    int ascent = 0;
    bool finSurSaut = false;   // the line ended at a run with BreakBefore, which opens the next line
    bool dernierPlace = false; // the last run placed all it had on this line
    QList<std::pair<int, QByteArray>> pieces;
};

// A word wider than a whole line, alone at its start: it takes the line up to its first blank, overflowing,
// rather than the layout never ending.
void placerDeForce(THTMLElement& run) {
    const QByteArray s = run.FittedText.isEmpty() ? run.Text : run.RemainingText;
    const int blanc = int(s.indexOf(' '));
    const int n = blanc < 0 ? int(s.size()) : blanc + 1;
    run.FittedText = s.left(n);
    run.RemainingText = s.mid(n);
}

// One line from run `premier` on; `sautVu` carries the break-seen flag from line to line.
Ligne remplir(THTMLElementStack& runs, int premier, int largeur, bool& sautVu, const MesureMarkup& mesure) {
    Ligne ligne;
    ligne.premier = premier;
    int available = largeur;
    for (int i = premier;; ++i) {
        THTMLElement& run = runs[i];
        ligne.dernier = i;
        ligne.dernierPlace = false;
        if (run.BreakBefore) {
            if (!sautVu) {
                sautVu = true;
                ligne.finSurSaut = true;
                return ligne;
            }
            sautVu = false;
        }
        ligne.hauteur = std::max(ligne.hauteur, run.Height);
        ligne.ascent = std::max(ligne.ascent, run.Ascent);
        bool place = FitToWidth(run, available, mesure);
        if (!place && i == premier) {
            placerDeForce(run);
            place = true;
        }
        if (!place) return ligne;
        ligne.pieces.append({i, run.FittedText});
        available -= mesure.Largeur(run, run.FittedText);
        ligne.dernierPlace = run.RemainingText.isEmpty();
        if (!ligne.dernierPlace || i == runs.size() - 1) return ligne;
    }
}

} // namespace

QList<Morceau> DisposerMarkup(THTMLElementStack& runs, int largeurClient, const MargesMarkup& marges,
                              const MesureMarkup& mesure) {
    QList<Morceau> morceaux;
    if (runs.isEmpty()) return morceaux;
    for (THTMLElement& run : runs) {
        run.FittedText.clear();
        run.RemainingText.clear();
    }
    const int largeur = largeurClient - marges.droite;
    int y = marges.haut;
    int premier = 0;
    bool sautVu = false;
    for (;;) {
        const Ligne ligne = remplir(runs, premier, largeur, sautVu, mesure);
        int x = marges.gauche;
        for (const auto& [i, texte] : ligne.pieces) {
            if (!texte.isEmpty()) morceaux.append({i, texte, x, y + ligne.ascent - runs[i].Ascent});
            x += mesure.Largeur(runs[i], texte);
        }
        y += ligne.hauteur;
        const bool fin = ligne.dernier == runs.size() - 1 && ligne.dernierPlace && !ligne.finSurSaut;
        if (fin) return morceaux;
        // A split run goes on with its remaining text; a run that did not fit is tried at full width.
        premier = ligne.dernier;
        if (ligne.dernierPlace && !ligne.finSurSaut) ++premier;
    }
}
