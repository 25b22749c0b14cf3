/*
 * Keeps the tray icon's state and mirrors it onto a NotificationArea and an ApplicationWindow when
 * they are bound. Load registers the icon. After that, visibility changes add or remove it, and a
 * host watch timer adds it again when the notification area comes back. Icon, hint and animation
 * changes all go through SetIcone or modify, which update the shown icon only while it is
 * registered. AreaCallback turns raw tray messages into signals, then applies the click options to
 * show the window or pop the menu up. Three timers drive the animation, the taskbar flash and the
 * host watch.
 */
#include "ui/tpiconebarretache.h"

#include "core/cp1252.h"

namespace {

constexpr int tipLength = 127;
constexpr int imageMax = 255;
// How often the component looks for a notification area's host that came back.
constexpr int hostWatchPeriodMs = 2000;

// Entry `position` (from 0) of a comma-separated list; an entry that is not a number counts as 0.
int entry(const QByteArray& list, int position) {
    // An out-of-range position yields an empty entry, which fails toInt and so counts as 0 like
    // any non-number.
    bool ok = false;
    const int value = list.split(',').value(position).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

ExceptionNumsImageLIstAffiche::ExceptionNumsImageLIstAffiche()
    : AppError("Erreur dans PiconeBarreTache : Mauvaise entr\xE9"
               "e dans NumsImageListAffiche. Mettre les num\xE9ros des images de la liste (ImageList) que vous "
               "voulez voir d\xE9"
               "filer s\xE9par\xE9s par des virgules") {}

TPiconeBarreTache::TPiconeBarreTache(QObject* parent) : QObject(parent) {
    animation_.setInterval(300);
    blink_.setInterval(1000);
    hostWatch_.setInterval(hostWatchPeriodMs);
    connect(&animation_, &QTimer::timeout, this, [this] { guarded([this] { AnimationSuivante(); }); });
    connect(&blink_, &QTimer::timeout, this, [this] {
        if (window_) window_->Flash(blink_.interval());
    });
    connect(&hostWatch_, &QTimer::timeout, this, [this] { guarded([this] { WatchHost(); }); });
}

TPiconeBarreTache::~TPiconeBarreTache() {
    if (iconShown_ && zone_) zone_->Remove();
}

void TPiconeBarreTache::Bind(NotificationArea* zone, ApplicationWindow* window) {
    zone_ = zone;
    window_ = window;
}

void TPiconeBarreTache::Load() {
    AjouterIcone();
    // loaded_ is set only here, so SetPetiteIconeVisible changes just the flag until Load has run.
    loaded_ = true;
    AfficherIconeImageList(numIconeImageList_);
}

void TPiconeBarreTache::AjouterIcone() {
    if (!petiteIconeVisible_) return;
    if (zone_) {
        zone_->Add(icone_, Tip());
        // Recording the host's presence at registration lets WatchHost tell a host that comes back
        // from one that never left.
        hostPresent_ = zone_->Available();
    }
    iconShown_ = true;
    hostWatch_.start();
}

void TPiconeBarreTache::modify() {
    if (iconShown_ && zone_) zone_->Modify(icone_, Tip());
}

void TPiconeBarreTache::WatchHost() {
    if (!zone_ || !iconShown_) return;
    const bool present = zone_->Available();
    // Only a change from absent to present registers the icon again; a host that stays present or
    // stays absent triggers nothing.
    const bool back = present && !hostPresent_;
    hostPresent_ = present;
    if (back) AjouterIcone();
}

void TPiconeBarreTache::SetPetiteIconeVisible(bool visible) {
    if (visible == petiteIconeVisible_) return;
    petiteIconeVisible_ = visible;
    if (!loaded_) return;
    if (visible) {
        AjouterIcone();
        return;
    }
    if (iconShown_ && zone_) zone_->Remove();
    iconShown_ = false;
    hostWatch_.stop();
}

void TPiconeBarreTache::SetGrandeIconeVisible(bool visible) {
    grandeIconeVisible_ = visible;
    if (!window_) return;
    if (visible)
        window_->Show();
    else
        window_->Hide();
}

void TPiconeBarreTache::SetApplicationCachee(bool hidden) {
    applicationCachee_ = hidden;
    if (hidden)
        CacherApplication();
    else
        MontrerApplication();
}

void TPiconeBarreTache::MontrerApplication() {
    if (!window_) return;
    window_->Restore();
    // The window on screen is its taskbar button here: showing the application always brings it back.
    SetGrandeIconeVisible(true);
    window_->BringToFront();
}

void TPiconeBarreTache::CacherApplication() {
    if (window_) window_->Hide();
}

void TPiconeBarreTache::SetIcone(const IconSource& icon) {
    icone_ = icon;
    modify();
}

void TPiconeBarreTache::SetIconeFileName(const QString& file) {
    iconeFileName_ = file;
    if (!file.isEmpty()) SetIcone(IconSource{-1, file});
}

void TPiconeBarreTache::SetHint(const QString& hint) {
    hint_ = hint;
    modify();
}

QString TPiconeBarreTache::Tip() const {
    const QString tip = hint_.left(tipLength);
    // Without Unicode, the tip goes through Windows-1252 and back, so it keeps only what that
    // conversion keeps.
    return Unicode ? tip : cp1252::toUnicode(cp1252::fromUnicode(tip));
}

void TPiconeBarreTache::SetOrdreImageListAffiche(const QByteArray& order) {
    // Every character is checked before anything is stored, so a throw leaves the old order in
    // place.
    for (const char c : order)
        if (c != ',' && (c < '0' || c > '9')) throw ExceptionNumsImageLIstAffiche();
    // The count is commas plus one: "3,5,7" gives 3, and "3,,7" also gives 3, with the empty entry
    // read as 0. An empty order gives 0, which selects the plain cycle in AnimationSuivante.
    nombreOrdre_ = order.isEmpty() ? 0 : int(order.count(',')) + 1;
    order_ = order;
}

void TPiconeBarreTache::SetAnimation(bool active) {
    if (active) {
        animation_.start();
        return;
    }
    animation_.stop();
    AfficherIconeImageList(numIconeImageList_);
}

void TPiconeBarreTache::SetNumIconeImageList(int number) {
    numIconeImageList_ = number;
    if (!animation_.isActive()) AfficherIconeImageList(number);
}

void TPiconeBarreTache::AfficherIconeImageList(int n) {
    imageCourante_ = n;
    if (!imageList_ || n < 0 || n >= imageList_->Count() || n > imageMax) return;
    SetIcone(IconSource{n, {}});
}

void TPiconeBarreTache::AnimationSuivante() {
    if (!imageList_ || imageList_->Count() == 0) return;
    const int last = imageList_->Count() - 1;
    if (nombreOrdre_ > 0) {
        // The position advances before it is used and wraps: with 3 entries and position 0, ticks
        // show entries 1, 2, 0, 1. A shorter new order also resets it through this check.
        if (++positionOrdre_ > nombreOrdre_ - 1) positionOrdre_ = 0;
        AfficherIconeImageList(entry(order_, positionOrdre_));
        // An entry at or beyond the last image shows the last image: with 4 images, entry 9 only
        // records 9 as current, so image 3 is shown.
        if (imageCourante_ >= last) AfficherIconeImageList(last);
        return;
    }
    AfficherIconeImageList(imageCourante_ < last ? imageCourante_ + 1 : 0);
}

void TPiconeBarreTache::SetGrandeIconBlink(bool active) {
    if (active) {
        blink_.start();
        return;
    }
    blink_.stop();
    ArreterClignotement();
}

// The desktop ends a flash by itself once the window is activated; there is nothing to undo.
void TPiconeBarreTache::ArreterClignotement() {}

void TPiconeBarreTache::AreaCallback(int message) {
    // The cursor position is read once, before the message is dispatched, and serves both the
    // signal and the menu.
    const QPoint position = zone_ ? zone_->CursorPosition() : QPoint();
    switch (message) {
    case MouseMove:
        emit OnMouseMove(position);
        break;
    case LeftButtonDown:
        emit OnMouseDown(Qt::LeftButton, position);
        break;
    case LeftButtonUp:
        emit OnMouseUp(Qt::LeftButton, position);
        break;
    case LeftDoubleClick:
        emit OnDblClick();
        break;
    case RightButtonDown:
        emit OnMouseDown(Qt::RightButton, position);
        break;
    case RightButtonUp:
        emit OnMouseUp(Qt::RightButton, position);
        break;
    case MiddleButtonDown:
        emit OnMouseDown(Qt::MiddleButton, position);
        break;
    case MiddleButtonUp:
        emit OnMouseUp(Qt::MiddleButton, position);
        break;
    case BalloonShown:
        emit OnBalloonEvent(BE_SHOW);
        break;
    case BalloonHidden:
        emit OnBalloonEvent(BE_HIDE);
        break;
    case BalloonTimedOut:
        emit OnBalloonEvent(BE_TIMEOUT);
        break;
    case BalloonClicked:
        emit OnBalloonEvent(BE_CLICK);
        break;
    default:
        break;
    }
    // The click options act after the signal, so handlers see the event before the window is shown
    // or the menu opens.
    if (message == LeftButtonDown && OuvreSiClicGauche) MontrerApplication();
    if (message == LeftDoubleClick && OuvreSiDblClick) MontrerApplication();
    const bool menu =
        (message == RightButtonDown && MenuSiClicDroit) || (message == LeftButtonDown && MenuSiClicGauche);
    if (menu && MenuPop && zone_) {
        if (window_) window_->ProcessEvents();
        zone_->OpenMenu(position);
    }
}

bool TPiconeBarreTache::OwnerClosing() {
    // Without a notification area a hidden window could never be brought back from it.
    if (!ReduireSiFin || !zone_ || !zone_->Available()) return false;
    CacherApplication();
    return true;
}

void TPiconeBarreTache::ApplicationActivated() {
    if (!grandeIconeVisible_) CacherApplication();
}

void TPiconeBarreTache::ApplicationMinimized() {
    if (CacherSiMinimize) CacherApplication();
}
