// The port page's binding to the link supervisor: the link status and the link's errors shown, the probe and
// the title queued when the supervisor asks, and the page's share of a user's end of the retries.

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "serial/pageparametragestate.h"

void PageParametrageState::bindLink() {
    connect(&liaison_, &LinkSupervisor::statusChanged, this, [this] {
        refreshState();
        emit changed();
    });
    connect(&liaison_, &LinkSupervisor::linkError, this, [this](const QByteArray& message) { showLinkError(message); });
    // The probe asks for the status alone; its answer is not shown, only heard.
    connect(&liaison_, &LinkSupervisor::probeWanted, this, [this] {
        if (!Com_Delai_Desactiver)
            guarded([this] { peers_.Queue.AjouterEnvoi(CommandName(Com_Commande), AnswerTarget::None); });
    });
    connect(&liaison_, &LinkSupervisor::titleWanted, this,
            [this] { guarded([this] { peers_.Titling.ActualiserTitrage(); }); });
}

void PageParametrageState::refreshState() {
    const LinkStatus status = liaison_.Status();
    Com_Etat = status.text;
    Com_Etat_Alert = status.alert;
}

void PageParametrageState::showLinkError(const QByteArray& message) {
    Com_Erreur = textrules::doubleAmpersands(message);
    Com_Erreur_Hint.clear();
    emit changed();
}

// The retries of a lost link have just been ended by the user, as a close would: "Etat" saved as 0 and the
// link shown stopped; then, when asked, the port now chosen is opened.
void PageParametrageState::stopReconnecting(bool openChosenPort) {
    settings::write(settings_, settings::PortOpen, false);
    Com_LedChange();
    if (openChosenPort && port_) port_->Open();
}
