#include "ui/tpiconebarretache.h"

#include "core/cp1252.h"

namespace {

constexpr int longueurBulle = 127;
constexpr int imageMax = 255;
// How often the component looks for a notification area's host that came back.
constexpr int periodeSurveillanceMs = 2000;

// Entry `position` (from 0) of a comma-separated list; an entry that is not a number counts as 0.
int entree(const QByteArray& liste, int position) {
    bool ok = false;
    const int valeur = liste.split(',').value(position).toInt(&ok);
    return ok ? valeur : 0;
}

} // namespace

ExceptionNumsImageLIstAffiche::ExceptionNumsImageLIstAffiche()
    : AppError("Erreur dans PiconeBarreTache : Mauvaise entr\xE9"
               "e dans NumsImageListAffiche. Mettre les num\xE9ros des images de la liste (ImageList) que vous "
               "voulez voir d\xE9"
               "filer s\xE9par\xE9s par des virgules") {}

TPiconeBarreTache::TPiconeBarreTache(QObject* parent) : QObject(parent) {
    animation_.setInterval(300);
    clignotement_.setInterval(1000);
    surveillanceHote_.setInterval(periodeSurveillanceMs);
    connect(&animation_, &QTimer::timeout, this, [this] { guarded([this] { AnimationSuivante(); }); });
    connect(&clignotement_, &QTimer::timeout, this, [this] {
        if (fenetre_) fenetre_->Clignoter(clignotement_.interval());
    });
    connect(&surveillanceHote_, &QTimer::timeout, this, [this] { guarded([this] { SurveillerHote(); }); });
}

TPiconeBarreTache::~TPiconeBarreTache() {
    if (iconeMontree_ && zone_) zone_->Supprimer();
}

void TPiconeBarreTache::Lier(ZoneNotification* zone, FenetreApplication* fenetre) {
    zone_ = zone;
    fenetre_ = fenetre;
}

void TPiconeBarreTache::Charger() {
    AjouterIcone();
    charge_ = true;
    AfficherIconeImageList(numIconeImageList_);
}

void TPiconeBarreTache::AjouterIcone() {
    if (!petiteIconeVisible_) return;
    if (zone_) {
        zone_->Ajouter(icone_, Bulle());
        hotePresent_ = zone_->Disponible();
    }
    iconeMontree_ = true;
    surveillanceHote_.start();
}

void TPiconeBarreTache::modifier() {
    if (iconeMontree_ && zone_) zone_->Modifier(icone_, Bulle());
}

void TPiconeBarreTache::SurveillerHote() {
    if (!zone_ || !iconeMontree_) return;
    const bool present = zone_->Disponible();
    const bool revenu = present && !hotePresent_;
    hotePresent_ = present;
    if (revenu) AjouterIcone();
}

void TPiconeBarreTache::SetPetiteIconeVisible(bool visible) {
    if (visible == petiteIconeVisible_) return;
    petiteIconeVisible_ = visible;
    if (!charge_) return;
    if (visible) {
        AjouterIcone();
        return;
    }
    if (iconeMontree_ && zone_) zone_->Supprimer();
    iconeMontree_ = false;
    surveillanceHote_.stop();
}

void TPiconeBarreTache::SetGrandeIconeVisible(bool visible) {
    grandeIconeVisible_ = visible;
    if (!fenetre_) return;
    if (visible)
        fenetre_->Montrer();
    else
        fenetre_->Cacher();
}

void TPiconeBarreTache::SetApplicationCachee(bool cachee) {
    applicationCachee_ = cachee;
    if (cachee)
        CacherApplication();
    else
        MontrerApplication();
}

void TPiconeBarreTache::MontrerApplication() {
    if (!fenetre_) return;
    fenetre_->Restaurer();
    // The window on screen is its taskbar button here: showing the application always brings it back.
    SetGrandeIconeVisible(true);
    fenetre_->PremierPlan();
}

void TPiconeBarreTache::CacherApplication() {
    if (fenetre_) fenetre_->Cacher();
}

void TPiconeBarreTache::SetIcone(const SourceIcone& icone) {
    icone_ = icone;
    modifier();
}

void TPiconeBarreTache::SetIconeFileName(const QString& fichier) {
    iconeFileName_ = fichier;
    if (!fichier.isEmpty()) SetIcone(SourceIcone{-1, fichier});
}

void TPiconeBarreTache::SetHint(const QString& hint) {
    hint_ = hint;
    modifier();
}

QString TPiconeBarreTache::Bulle() const {
    const QString bulle = hint_.left(longueurBulle);
    return Unicode ? bulle : cp1252::toUnicode(cp1252::fromUnicode(bulle));
}

void TPiconeBarreTache::SetOrdreImageListAffiche(const QByteArray& ordre) {
    for (const char c : ordre)
        if (c != ',' && (c < '0' || c > '9')) throw ExceptionNumsImageLIstAffiche();
    nombreOrdre_ = ordre.isEmpty() ? 0 : int(ordre.count(',')) + 1;
    ordre_ = ordre;
}

void TPiconeBarreTache::SetAnimation(bool active) {
    if (active) {
        animation_.start();
        return;
    }
    animation_.stop();
    AfficherIconeImageList(numIconeImageList_);
}

void TPiconeBarreTache::SetNumIconeImageList(int numero) {
    numIconeImageList_ = numero;
    if (!animation_.isActive()) AfficherIconeImageList(numero);
}

void TPiconeBarreTache::AfficherIconeImageList(int n) {
    imageCourante_ = n;
    if (!imageList_ || n < 0 || n >= imageList_->Count() || n > imageMax) return;
    SetIcone(SourceIcone{n, {}});
}

void TPiconeBarreTache::AnimationSuivante() {
    if (!imageList_ || imageList_->Count() == 0) return;
    const int derniere = imageList_->Count() - 1;
    if (nombreOrdre_ > 0) {
        if (++positionOrdre_ > nombreOrdre_ - 1) positionOrdre_ = 0;
        AfficherIconeImageList(entree(ordre_, positionOrdre_));
        if (imageCourante_ >= derniere) AfficherIconeImageList(derniere);
        return;
    }
    AfficherIconeImageList(imageCourante_ < derniere ? imageCourante_ + 1 : 0);
}

void TPiconeBarreTache::SetGrandeIconBlink(bool actif) {
    if (actif) {
        clignotement_.start();
        return;
    }
    clignotement_.stop();
    ArreterClignotement();
}

// The desktop ends a flash by itself once the window is activated; there is nothing to undo.
void TPiconeBarreTache::ArreterClignotement() {}

void TPiconeBarreTache::RappelZone(int message) {
    const QPoint position = zone_ ? zone_->PositionCurseur() : QPoint();
    switch (message) {
    case SourisDeplacee:
        emit OnMouseMove(position);
        break;
    case GaucheEnfonce:
        emit OnMouseDown(Qt::LeftButton, position);
        break;
    case GaucheRelache:
        emit OnMouseUp(Qt::LeftButton, position);
        break;
    case GaucheDoubleClic:
        emit OnDblClick();
        break;
    case DroitEnfonce:
        emit OnMouseDown(Qt::RightButton, position);
        break;
    case DroitRelache:
        emit OnMouseUp(Qt::RightButton, position);
        break;
    case MilieuEnfonce:
        emit OnMouseDown(Qt::MiddleButton, position);
        break;
    case MilieuRelache:
        emit OnMouseUp(Qt::MiddleButton, position);
        break;
    case BulleMontree:
        emit OnBalloonEvent(BE_SHOW);
        break;
    case BulleCachee:
        emit OnBalloonEvent(BE_HIDE);
        break;
    case BulleExpiree:
        emit OnBalloonEvent(BE_TIMEOUT);
        break;
    case BulleCliquee:
        emit OnBalloonEvent(BE_CLICK);
        break;
    default:
        break;
    }
    if (message == GaucheEnfonce && OuvreSiClicGauche) MontrerApplication();
    if (message == GaucheDoubleClic && OuvreSiDblClick) MontrerApplication();
    const bool menu = (message == DroitEnfonce && MenuSiClicDroit) || (message == GaucheEnfonce && MenuSiClicGauche);
    if (menu && MenuPop && zone_) {
        if (fenetre_) fenetre_->TraiterMessages();
        zone_->OuvrirMenu(position);
    }
}

bool TPiconeBarreTache::FermetureOwner() {
    // Without a notification area a hidden window could never be brought back from it.
    if (!ReduireSiFin || !zone_ || !zone_->Disponible()) return false;
    CacherApplication();
    return true;
}

void TPiconeBarreTache::ApplicationActivee() {
    if (!grandeIconeVisible_) CacherApplication();
}

void TPiconeBarreTache::ApplicationMinimisee() {
    if (CacherSiMinimize) CacherApplication();
}
