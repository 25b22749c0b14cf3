#include "ui/widgets/piconewindow.h"

#include "core/apperror.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FenetrePicone::FenetrePicone(QWidget& fenetre, TPiconeBarreTache& picone, QObject* parent)
    : QObject(parent), fenetre_(fenetre), picone_(picone) {
    fenetre_.installEventFilter(this);
}

void FenetrePicone::Restaurer() {
    if (fenetre_.isMinimized()) fenetre_.showNormal();
}

void FenetrePicone::Montrer() {
    fenetre_.show();
    fenetre_.update();
}

void FenetrePicone::Cacher() {
    fenetre_.hide();
}

void FenetrePicone::PremierPlan() {
    fenetre_.raise();
    fenetre_.activateWindow();
}

void FenetrePicone::Clignoter(int dureeMs) {
    QApplication::alert(&fenetre_, dureeMs);
}

void FenetrePicone::TraiterMessages() {
    QCoreApplication::processEvents();
}

bool FenetrePicone::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == &fenetre_) {
        if (evenement->type() == QEvent::ActivationChange && fenetre_.isActiveWindow())
            guarded([this] { picone_.ApplicationActivee(); });
        if (evenement->type() == QEvent::WindowStateChange && fenetre_.isMinimized())
            guarded([this] { picone_.ApplicationMinimisee(); });
    }
    return QObject::eventFilter(objet, evenement);
}
