#pragma once
// What the tray icon component needs of the desktop: the notification area on one side, the application's
// window on the other. The widgets layer provides both; tests provide stand-ins. Everything runs on the
// window's thread.

#include <QPoint>
#include <QString>

// The picture of the tray icon: image `image` of the component's image list when it is 0 or more, else the
// icon file `fichier` when it is not empty, else the application's own icon.
struct SourceIcone {
    int image = -1;
    QString fichier;
    bool operator==(const SourceIcone&) const = default;
};

class ZoneNotification {
public:
    virtual ~ZoneNotification() = default;
    // Registers the icon with the notification area; also what brings it back when the area's host has
    // come back. bulle: the tooltip.
    virtual void Ajouter(const SourceIcone& icone, const QString& bulle) = 0;
    // Changes the picture or the tooltip of a registered icon.
    virtual void Modifier(const SourceIcone& icone, const QString& bulle) = 0;
    virtual void Supprimer() = 0;
    // A notification area exists on the desktop now.
    virtual bool Disponible() const = 0;
    // Pops the tray menu up at a screen position and returns at once.
    virtual void OuvrirMenu(QPoint position) = 0;
    virtual QPoint PositionCurseur() const = 0;
};

// The application's window as the tray component drives it. On this platform the taskbar button is the
// main window being on screen.
class FenetreApplication {
public:
    virtual ~FenetreApplication() = default;
    virtual void Restaurer() = 0;   // un-minimise
    virtual void Montrer() = 0;     // visible and repainted
    virtual void Cacher() = 0;      // off screen, taskbar button included
    virtual void PremierPlan() = 0; // brought to the front
    virtual void Clignoter(int dureeMs) = 0;
    virtual void TraiterMessages() = 0; // runs pending events
};

// The image list the icon's pictures come from; the component only needs its size.
class ListeImages {
public:
    virtual ~ListeImages() = default;
    virtual int Count() const = 0;
};
