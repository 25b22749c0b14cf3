#include "app/deferredcommandsave.h"

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"
#include "titling/pageactionstate.h"

EnregistrementDiffere::EnregistrementDiffere(FichierIni& reglages, const TAmorcage& amorcage,
                                             const TEvenement& evenement, const TAnnonce& annonce, QObject* parent)
    : QObject(parent), reglages_(reglages), amorcage_(amorcage), evenement_(evenement), annonce_(annonce) {
    HorlogeEnregistrement.setInterval(DelaiMs);
    HorlogeEnregistrement.setSingleShot(true);
    connect(&HorlogeEnregistrement, &QTimer::timeout, this,
            [this] { guarded([this] { HorlogeEnregistrementTimer(); }); });
}

void EnregistrementDiffere::Commandes_MemoChange() {
    if (ChargementEnCours()) return;
    HorlogeEnregistrement.start();
}

void EnregistrementDiffere::HorlogeEnregistrementTimer() {
    HorlogeEnregistrement.stop();
    if (reglages_.Sealed()) return; // an uninstall is under way: nothing to save
    settings::write(reglages_, settings::BatchCommands, amorcage_.Commandes_Memo);
    settings::write(reglages_, settings::OpeningCommands, evenement_.Evenement_Ouverture);
    settings::write(reglages_, settings::ClosingCommands, evenement_.Evenement_Fermeture);
    settings::write(reglages_, settings::AnnouncementStart, annonce_.AnnonceOuverture);
    settings::write(reglages_, settings::AnnouncementStop, annonce_.AnnonceFermeture);
    emit enregistre();
}

void EnregistrementDiffere::Vider() {
    if (HorlogeEnregistrement.isActive()) HorlogeEnregistrementTimer();
}
