#pragma once
// The main window's tray icon component as far as the window shell uses it: whether closing hides the
// window, whether the taskbar entry is shown, and the request to bring the application back. The icon
// itself, its menu and its animation come with the tray work and extend this class.

#include <QObject>

class TPiconeBarreTache : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True: closing the main window hides it and the program keeps running. Set to false only to really
    // quit (the tray menu's quit command, the end of the user session).
    bool ReduireSiFin = true;

    // The taskbar entry, which on this platform is the main window being on screen: set when the window is
    // shown or brought back.
    bool GrandeIconeVisible = false;

    // Restores the main window if minimised, shows it and brings it to the front.
    void MontrerApplication() { emit MontrerApplicationDemandee(); }

signals:
    void MontrerApplicationDemandee();
};
