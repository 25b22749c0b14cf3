#pragma once
// The filter entries of the program's file dialogs. Each entry shows "caption (pattern)"; the pattern "*.*"
// shows every file, names without a dot included (on this system "*.*" would ask for a dot).

#include <QByteArray>
#include <QList>
#include <QString>

class QFileDialog;

struct FiltreFichiers {
    QByteArray legende; // Windows-1252, e.g. "Tous les fichiers"
    QByteArray motif;   // e.g. "*.ini", "*.*"
};

// The pattern that selects the files: "*" for "*.*", the pattern itself otherwise.
QString MotifEffectif(const QByteArray& motif);
// The entry's text as the dialog receives it.
QString TexteFiltre(const FiltreFichiers& filtre);
// Gives the dialog its entries, shown as "caption (pattern)", the first one selected.
void PoserFiltres(QFileDialog& dialogue, const QList<FiltreFichiers>& filtres);
