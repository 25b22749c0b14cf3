#pragma once
// A list of 16 x 16 images, as the tray icon and the tray menu take their pictures from. An image is added
// with a mask colour: its pixels of that colour become transparent.

#include "ui/notification_area.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

class TImageList : public ImageListSource {
public:
    static constexpr int Side = 16;

    int Count() const override { return int(images_.size()); }
    // Returns the new image's number.
    int Add(const QImage& image, QColor mask);
    // Removes image n, moving the later ones down; nothing when n is outside the list.
    void Delete(int n);
    // Image n with its transparency; a null image outside the list.
    QImage Image(int n) const { return images_.value(n); }
    QIcon Icon(int n) const;

private:
    QList<QImage> images_;
};
