#pragma once
// The arithmetic of the stream name in the tray icon: the name is drawn into a strip 16 pixels high, and
// 16 x 16 frames are cut from it every 5 pixels, from left to right. The drawing is in
// ui/widgets/stream_images.h.

#include <QByteArray>
#include <QList>

namespace streamstrip {

constexpr int Side = 16;
constexpr int Step = 5;
// The image list's stored images (0: quit picture, 1: plain icon); frames follow from this number on.
constexpr int FirstImage = 2;

// The strip's width for a text that many pixels wide: rounded up to a multiple of 16, plus 16 more when
// that is over 16, so that the name scrolls in and out of the icon.
int WidthOf(int textWidth);
// Left edges of the frames in a strip of that width: 0, 5, 10, ... while the frame fits in the strip.
QList<int> Offsets(int stripWidth);
// The icon's cycle for that many frames: one frame stays put ("2"); several scroll between two showings of
// the plain icon ("1,2,...,n,1").
QByteArray Order(int imageCount);

} // namespace streamstrip
