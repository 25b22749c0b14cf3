/*
 * Watches raw titles for a trigger text and switches an event on or off. On the first title that
 * contains the trigger, the indicator goes on and the opening commands are queued; on the first
 * title without it, the indicator goes off and the closing commands are queued. The handlers write
 * the trigger settings, and the Restaurer methods read them back at start.
 */
#include "titling/tevenement.h"

#include "core/fichierini.h"
#include "core/texte.h"
#include "titling/liste_commandes.h"

namespace {

const QByteArray kSection = "Ev\xE9nement";
// "\xE9" ends where the next literal starts: "\xE9" "c" is é then c, not one byte 0xE9C.
const QByteArray kDeclencheur = "Texte d\xE9"
                                "clencheur";

} // namespace

TEvenement::TEvenement(FichierIni& reglages, QObject* parent) : QObject(parent), reglages_(reglages) {
    Evenement_Led.Kind = lkGreenLight;
    // Changes of the indicator run Com_LedChange and, through stateChanged, emit changed.
    Evenement_Led.OnChange = [this](TLedState) { Com_LedChange(); };
    connect(&Evenement_Led, &LinkIndicator::stateChanged, this, &TEvenement::changed);
}

bool TEvenement::VerifierEvenement(const QByteArray& titreBrut) {
    const QByteArray declencheur = texte::trimmed(Evenement_Texte);
    // A blank trigger turns the event off entirely and leaves actif_ as it stands.
    if (declencheur.isEmpty()) return false;
    const bool trouve = titreBrut.contains(declencheur);
    // Only a change of state acts, so repeated titles that hold the trigger queue nothing more.
    // The result is true only when the event has just opened.
    if (trouve == actif_) return false;
    Basculer(trouve, trouve ? Evenement_Ouverture : Evenement_Fermeture);
    return trouve;
}

// The indicator first (its change handler may queue the encoder's status), then the commands in list order.
void TEvenement::Basculer(bool actif, const QList<QByteArray>& commandes) {
    actif_ = actif;
    const QList<QByteArray> aEnvoyer = CommandesNonVides(commandes);
    Evenement_Led.SetState(actif ? lsOn : lsOff);
    for (const QByteArray& commande : aEnvoyer)
        AjouterEnvoi(commande);
}

void TEvenement::Evenement_TexteChange() {
    if (ChargementEnCours()) return;
    reglages_.EcrireTexte(kSection, kDeclencheur, Evenement_Texte);
    // The stored "Titrer" flag is the inverse of Evenement_PasTitrer.
    reglages_.EcrireBooleen(kSection, "Titrer", !Evenement_PasTitrer);
}

void TEvenement::Evenement_OuvertureChange(const QList<QByteArray>& lignes) {
    Evenement_Ouverture = lignes;
    Commandes_MemoChange();
}

void TEvenement::Evenement_FermetureChange(const QList<QByteArray>& lignes) {
    Evenement_Fermeture = lignes;
    Commandes_MemoChange();
}

void TEvenement::RestaurerListes(const FichierIni& fichier) {
    Evenement_Ouverture = fichier.LireListe(kSection, "Ligne ouverture");
    Evenement_Fermeture = fichier.LireListe(kSection, "Ligne fermeture");
    emit changed();
}

void TEvenement::RestaurerDeclencheur(const FichierIni& fichier) {
    Evenement_Texte = fichier.LireTexte(kSection, kDeclencheur);
    // A missing key reads as true, so titles are sent unless the settings say otherwise.
    Evenement_PasTitrer = !fichier.LireBooleen(kSection, "Titrer", true);
    emit changed();
}
