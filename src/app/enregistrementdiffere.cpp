/*
 * Bundles edits of the command lists and announcement texts into one delayed write under explicit
 * section and key names. Each edit restarts a single-shot timer, and its timeout runs the save
 * through guarded. Vider saves at once if a save is pending.
 */
#include "app/enregistrementdiffere.h"

#include "core/apperror.h"
#include "core/fichierini.h"
#include "titling/tamorcage.h"
#include "titling/tannonce.h"
#include "titling/tevenement.h"

EnregistrementDiffere::EnregistrementDiffere(FichierIni& reglages, const TAmorcage& amorcage,
                                             const TEvenement& evenement, const TAnnonce& annonce, QObject* parent)
    : QObject(parent), reglages_(reglages), amorcage_(amorcage), evenement_(evenement), annonce_(annonce) {
    // The interval is set once here, so each start() waits the full DelaiMs again.
    HorlogeEnregistrement.setInterval(DelaiMs);
    HorlogeEnregistrement.setSingleShot(true);
    connect(&HorlogeEnregistrement, &QTimer::timeout, this,
            [this] { guarded([this] { HorlogeEnregistrementTimer(); }); });
}

void EnregistrementDiffere::Commandes_MemoChange() {
    // While ChargementEnCours() is set an edit does not start the timer, but a timer already
    // running is left alone.
    if (ChargementEnCours()) return;
    HorlogeEnregistrement.start();
}

void EnregistrementDiffere::HorlogeEnregistrementTimer() {
    // Stopping first means Vider calling this directly leaves no pending save behind, and a
    // repeated Vider writes nothing.
    HorlogeEnregistrement.stop();
    if (reglages_.Sealed()) return; // an uninstall is under way: nothing to save
    // The section name carries its é as the single byte 0xE9, not as UTF-8.
    const QByteArray evenement = "Ev\xE9nement";
    EnregistrerControle(reglages_, "Commandes", "Ligne", amorcage_.Commandes_Memo);
    EnregistrerControle(reglages_, evenement, "Ligne ouverture", evenement_.Evenement_Ouverture);
    EnregistrerControle(reglages_, evenement, "Ligne fermeture", evenement_.Evenement_Fermeture);
    EnregistrerControle(reglages_, "Annonce", "Ouverture", annonce_.AnnonceOuverture);
    EnregistrerControle(reglages_, "Annonce", "Fermeture", annonce_.AnnonceFermeture);
    emit enregistre();
}

void EnregistrementDiffere::Vider() {
    // Only a running timer means an unsaved edit.
    if (HorlogeEnregistrement.isActive()) HorlogeEnregistrementTimer();
}
