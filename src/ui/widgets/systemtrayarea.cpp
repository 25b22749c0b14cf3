#include "ui/widgets/systemtrayarea.h"

#include "core/apperror.h"
#include "core/trace.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

SystemTrayArea::SystemTrayArea(TPiconeBarreTache& picone, const TImageList& images, QMenu* menu, QObject* parent)
    : QObject(parent), picone_(picone), images_(images), menu_(menu) {
    if (menu) icone_.setContextMenu(menu);
    connect(&icone_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { guarded([&] { onActivated(reason); }); });
    connect(&icone_, &QSystemTrayIcon::messageClicked, this,
            [this] { guarded([this] { picone_.AreaCallback(TPiconeBarreTache::BalloonClicked); }); });
}

// The notification area reports a press of a button; release and movement are not reported.
void SystemTrayArea::onActivated(QSystemTrayIcon::ActivationReason reason) {
    Tracer("tray activated " + QByteArray::number(int(reason)));
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        picone_.AreaCallback(TPiconeBarreTache::LeftButtonDown);
        break;
    case QSystemTrayIcon::DoubleClick:
        picone_.AreaCallback(TPiconeBarreTache::LeftDoubleClick);
        break;
    case QSystemTrayIcon::Context:
        picone_.AreaCallback(TPiconeBarreTache::RightButtonDown);
        break;
    case QSystemTrayIcon::MiddleClick:
        picone_.AreaCallback(TPiconeBarreTache::MiddleButtonDown);
        break;
    default:
        break;
    }
}

QIcon SystemTrayArea::image(const IconSource& source) const {
    if (source.image >= 0) return images_.Icon(source.image);
    if (!source.file.isEmpty()) return QIcon(source.file);
    return QApplication::windowIcon();
}

void SystemTrayArea::Add(const IconSource& icon, const QString& tip) {
    Modify(icon, tip);
    // An icon the area lost (its host went away and came back) is registered anew.
    if (icone_.isVisible() && icone_.geometry().isEmpty()) icone_.hide();
    icone_.show();
    Tracer("tray icon added");
}

void SystemTrayArea::Modify(const IconSource& icon, const QString& tip) {
    icone_.setIcon(image(icon));
    icone_.setToolTip(tip);
}

void SystemTrayArea::Remove() {
    icone_.hide();
}

bool SystemTrayArea::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayArea::OpenMenu(QPoint position) {
    // On a right click the X notification area has already popped the context menu up itself.
    if (menu_ && !menu_->isVisible()) menu_->popup(position);
}

QPoint SystemTrayArea::CursorPosition() const {
    return QCursor::pos();
}
