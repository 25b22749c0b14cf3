#pragma once
// What the tray icon component needs of the desktop: the notification area on one side, the application's
// window on the other. The widgets layer provides both; tests provide stand-ins. Everything runs on the
// window's thread.

#include <QPoint>
#include <QString>

// The picture of the tray icon: image `image` of the component's image list when it is 0 or more, else the
// icon file `file` when it is not empty, else the application's own icon.
struct IconSource {
    int image = -1;
    QString file;
    bool operator==(const IconSource&) const = default;
};

class NotificationArea {
public:
    virtual ~NotificationArea() = default;
    // Registers the icon with the notification area; also what brings it back when the area's host has
    // come back. tip: the tooltip.
    virtual void Add(const IconSource& icon, const QString& tip) = 0;
    // Changes the picture or the tooltip of a registered icon.
    virtual void Modify(const IconSource& icon, const QString& tip) = 0;
    virtual void Remove() = 0;
    // A notification area exists on the desktop now.
    virtual bool Available() const = 0;
    // Pops the tray menu up at a screen position and returns at once.
    virtual void OpenMenu(QPoint position) = 0;
    virtual QPoint CursorPosition() const = 0;
};

// The application's window as the tray component drives it. On this platform the taskbar button is the
// main window being on screen.
class ApplicationWindow {
public:
    virtual ~ApplicationWindow() = default;
    virtual void Restore() = 0;      // un-minimise
    virtual void Show() = 0;         // visible and repainted
    virtual void Hide() = 0;         // off screen, taskbar button included
    virtual void BringToFront() = 0; // brought to the front
    virtual void Flash(int durationMs) = 0;
    virtual void ProcessEvents() = 0; // runs pending events
};

// The image list the icon's pictures come from; the component only needs its size.
class ImageListSource {
public:
    virtual ~ImageListSource() = default;
    virtual int Count() const = 0;
};
