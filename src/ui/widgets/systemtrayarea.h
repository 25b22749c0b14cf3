#pragma once
// The notification area through QSystemTrayIcon: registers the tray icon component's picture and tooltip,
// passes the area's clicks back to the component as tray messages, and gives the tray menu to the icon as
// its context menu, so that StatusNotifierItem hosts (which show only that menu, over D-Bus) offer it too.

#include "ui/tpiconebarretache.h"
#include "ui/widgets/timagelist.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

class SystemTrayArea : public QObject, public NotificationArea {
    Q_OBJECT
public:
    // images: where IconSource numbers point; menu: the tray menu and the icon's context menu (may be null).
    // Both outlive the zone.
    SystemTrayArea(TPiconeBarreTache& picone, const TImageList& images, QMenu* menu, QObject* parent = nullptr);

    void Add(const IconSource& icon, const QString& tip) override;
    void Modify(const IconSource& icon, const QString& tip) override;
    void Remove() override;
    bool Available() const override;
    void OpenMenu(QPoint position) override;
    QPoint CursorPosition() const override;

    QSystemTrayIcon& TrayIcon() { return icone_; }

private:
    QIcon image(const IconSource& source) const;
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    TPiconeBarreTache& picone_;
    const TImageList& images_;
    QPointer<QMenu> menu_;
    QSystemTrayIcon icone_;
};
