#pragma once
// The stream name drawn into the tray icon's frames: black bold letters with a grey shadow one pixel to the
// right and one down, on the plain icon (image 1 of the list). Pure red marks transparent pixels.

#include "ui/widgets/timagelist.h"

#include <QImage>
#include <QString>

namespace streamimages {

inline const QColor Transparent{255, 0, 0};
inline const QColor Shadow{100, 100, 100};

// The largest bold size of that face whose text height is at most 16 pixels (at 96 dots per inch).
int FontSizeFor(const QString& family);
// The strip for a name that is not blank: " name " (or the name alone when it fits in 16 pixels), centred
// in a strip 16 high and streamstrip::WidthOf wide, on pure red.
QImage StripImage(const QString& name, const QString& family);
// Removes every image after the two stored ones.
void Remove(TImageList& list);
// Adds the frames cut from the strip to the list and returns the icon's order list.
QByteArray Build(const QString& name, const QString& family, TImageList& list);

} // namespace streamimages
