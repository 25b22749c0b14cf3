// The main window's share of the station pages: the trigger-text event, the batch page, the priority
// announcement and the deferred save of their lists, bound to the title flow, the port page and the queue.

#include "app/widgets/todlpluginrds.h"

#include "serial/pageparametragestate.h"

void TODLPluginRDS::PreparerCommandes() {
    const auto chargement = [this] { return State.SavingHeld(); };
    Enregistrement.ChargementEnCours = chargement;

    Evenement.ChargementEnCours = chargement;
    // Evenement_Led shares the port indicator's handlers.
    Evenement.Com_LedChange = [this] { pagePort->Com_LedChange(); };
    Evenement.Com_LedClick = [this] { pagePort->Com_LedClick(); };
    Evenement.setDeferredSave(Enregistrement);
    Amorcage.setDeferredSave(Enregistrement);
    Annonce.setDeferredSave(Enregistrement);

    Titrage.setTriggerEvent(Evenement);
    Titrage.setAnnouncement(Annonce);
}

// Start sequence, step 10: the batch commands, the opening and closing commands, then the trigger text and
// the option not to send titles while it is present.
void TODLPluginRDS::RestaurerListesCommandes() {
    Amorcage.Restaurer(Reglages);
    Evenement.RestaurerListes(Reglages);
    Evenement.RestaurerDeclencheur(Reglages);
}

void TODLPluginRDS::ViderEnregistrementDiffere() {
    Enregistrement.Vider();
}
