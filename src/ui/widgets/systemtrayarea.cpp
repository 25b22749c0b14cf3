#include "ui/widgets/systemtrayarea.h"

#include "core/apperror.h"
#include "core/trace.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

ZoneSystemTray::ZoneSystemTray(TPiconeBarreTache& picone, const TImageList& images, QMenu* menu, QObject* parent)
    : QObject(parent), picone_(picone), images_(images), menu_(menu) {
    connect(&icone_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason raison) { guarded([&] { activee(raison); }); });
    connect(&icone_, &QSystemTrayIcon::messageClicked, this,
            [this] { guarded([this] { picone_.RappelZone(TPiconeBarreTache::BulleCliquee); }); });
}

// The notification area reports a press of a button; release and movement are not reported.
void ZoneSystemTray::activee(QSystemTrayIcon::ActivationReason raison) {
    switch (raison) {
    case QSystemTrayIcon::Trigger:
        picone_.RappelZone(TPiconeBarreTache::GaucheEnfonce);
        break;
    case QSystemTrayIcon::DoubleClick:
        picone_.RappelZone(TPiconeBarreTache::GaucheDoubleClic);
        break;
    case QSystemTrayIcon::Context:
        picone_.RappelZone(TPiconeBarreTache::DroitEnfonce);
        break;
    case QSystemTrayIcon::MiddleClick:
        picone_.RappelZone(TPiconeBarreTache::MilieuEnfonce);
        break;
    default:
        break;
    }
}

QIcon ZoneSystemTray::image(const SourceIcone& source) const {
    if (source.image >= 0) return images_.Icone(source.image);
    if (!source.fichier.isEmpty()) return QIcon(source.fichier);
    return QApplication::windowIcon();
}

void ZoneSystemTray::Ajouter(const SourceIcone& icone, const QString& bulle) {
    Modifier(icone, bulle);
    // An icon the area lost (its host went away and came back) is registered anew.
    if (icone_.isVisible() && icone_.geometry().isEmpty()) icone_.hide();
    icone_.show();
    Tracer("tray icon added");
}

void ZoneSystemTray::Modifier(const SourceIcone& icone, const QString& bulle) {
    icone_.setIcon(image(icone));
    icone_.setToolTip(bulle);
}

void ZoneSystemTray::Supprimer() {
    icone_.hide();
}

bool ZoneSystemTray::Disponible() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void ZoneSystemTray::OuvrirMenu(QPoint position) {
    if (menu_) menu_->popup(position);
}

QPoint ZoneSystemTray::PositionCurseur() const {
    return QCursor::pos();
}
