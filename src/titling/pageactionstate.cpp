#include "titling/pageactionstate.h"

#include "core/inifile.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "titling/command_lists.h"

TEvenement::TEvenement(FichierIni& reglages, CommandSink& file, QObject* parent)
    : QObject(parent), reglages_(reglages), file_(file) {
    Evenement_Led.Kind = lkGreenLight;
    Evenement_Led.OnChange = [this](TLedState) { Com_LedChange(); };
    connect(&Evenement_Led, &LinkIndicator::stateChanged, this, &TEvenement::changed);
}

bool TEvenement::VerifierEvenement(const QByteArray& titreBrut) {
    const QByteArray declencheur = texte::trimmed(Evenement_Texte);
    if (declencheur.isEmpty()) return false;
    const bool trouve = titreBrut.contains(declencheur);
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
        file_.AjouterEnvoi(commande, AnswerTarget::None);
}

void TEvenement::Evenement_TexteChange() {
    if (ChargementEnCours()) return;
    settings::write(reglages_, settings::TriggerText, Evenement_Texte);
    settings::write(reglages_, settings::SendTitles, !Evenement_PasTitrer);
}

void TEvenement::Evenement_OuvertureChange(const QList<QByteArray>& lignes) {
    Evenement_Ouverture = lignes;
    Commandes_MemoChange();
}

void TEvenement::Evenement_FermetureChange(const QList<QByteArray>& lignes) {
    Evenement_Fermeture = lignes;
    Commandes_MemoChange();
}

void TEvenement::Commandes_MemoChange() {
    if (enregistrement_) enregistrement_->Commandes_MemoChange();
}

void TEvenement::RestaurerListes(const FichierIni& fichier) {
    Evenement_Ouverture = settings::read(fichier, settings::OpeningCommands);
    Evenement_Fermeture = settings::read(fichier, settings::ClosingCommands);
    emit changed();
}

void TEvenement::RestaurerDeclencheur(const FichierIni& fichier) {
    Evenement_Texte = settings::read(fichier, settings::TriggerText);
    Evenement_PasTitrer = !settings::read(fichier, settings::SendTitles);
    emit changed();
}
