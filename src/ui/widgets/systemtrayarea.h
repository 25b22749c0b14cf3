#pragma once
// The notification area through QSystemTrayIcon: registers the tray icon component's picture and tooltip,
// passes the area's clicks back to the component as tray messages, and pops the tray menu up.

#include "ui/tpiconebarretache.h"
#include "ui/widgets/timagelist.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

class ZoneSystemTray : public QObject, public ZoneNotification {
    Q_OBJECT
public:
    // images: where SourceIcone numbers point; menu: the tray menu (may be null). Both outlive the zone.
    ZoneSystemTray(TPiconeBarreTache& picone, const TImageList& images, QMenu* menu, QObject* parent = nullptr);

    void Ajouter(const SourceIcone& icone, const QString& bulle) override;
    void Modifier(const SourceIcone& icone, const QString& bulle) override;
    void Supprimer() override;
    bool Disponible() const override;
    void OuvrirMenu(QPoint position) override;
    QPoint PositionCurseur() const override;

    QSystemTrayIcon& Icone() { return icone_; }

private:
    QIcon image(const SourceIcone& source) const;
    void activee(QSystemTrayIcon::ActivationReason raison);

    TPiconeBarreTache& picone_;
    const TImageList& images_;
    QPointer<QMenu> menu_;
    QSystemTrayIcon icone_;
};
