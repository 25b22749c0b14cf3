#include "serial/encodersilence.h"

#include "core/apperror.h"

SilenceEncodeur::SilenceEncodeur(QObject* parent) : QObject(parent) {
    sonde_.setInterval(IntervalleSondeMs);
    connect(&sonde_, &QTimer::timeout, this, [this] {
        if (OnSonde) guarded(OnSonde);
    });
}

SilenceEncodeur::Changement SilenceEncodeur::Echange(bool reponseRecue) {
    if (reponseRecue) {
        sansReponse_ = 0;
        if (!silencieux_) return Changement::Aucun;
        silencieux_ = false;
        sonde_.stop();
        return Changement::Retabli;
    }
    ++sansReponse_;
    if (silencieux_ || sansReponse_ < Seuil) return Changement::Aucun;
    silencieux_ = true;
    sonde_.start();
    return Changement::Silencieux;
}

void SilenceEncodeur::Reinitialiser() {
    sansReponse_ = 0;
    silencieux_ = false;
    sonde_.stop();
}
