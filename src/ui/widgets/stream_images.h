#pragma once
// The stream name drawn into the tray icon's frames: black bold letters with a grey shadow one pixel to the
// right and one down, on the plain icon (image 1 of the list). Pure red marks transparent pixels.

#include "ui/widgets/timagelist.h"

#include <QImage>
#include <QString>

namespace imagesflux {

inline const QColor Transparent{255, 0, 0};
inline const QColor Ombre{100, 100, 100};

// The largest bold size of that face whose text height is at most 16 pixels (at 96 dots per inch).
int TaillePolice(const QString& famille);
// The strip for a name that is not blank: " name " (or the name alone when it fits in 16 pixels), centred
// in a strip 16 high and bandeau::Largeur wide, on pure red.
QImage Bandeau(const QString& nom, const QString& famille);
// Removes every image after the two stored ones.
void Retirer(TImageList& liste);
// Adds the frames cut from the strip to the list and returns the icon's order list.
QByteArray Construire(const QString& nom, const QString& famille, TImageList& liste);

} // namespace imagesflux
