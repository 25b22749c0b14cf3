#pragma once
// The program's own pictures, drawn in code: the plain tray icon (also the window's icon, at any size), the
// quit entry's picture and the copy button's picture. Pure red (255, 0, 0) stands for transparency in the
// 16 x 16 images meant for an image list.

#include <QImage>

QImage ProgramIcon(int side);
// The main window's image list in its stored state: image 0 the quit picture, image 1 the plain tray icon.
QImage QuitImage();
QImage FlatIconImage();
QImage CopyImage();
