/*
 * Carries out the trigger-text event: VerifierEvenement compares the trimmed trigger with the raw
 * title and calls Toggle only when presence changes. Toggle sets the flag, switches the indicator
 * and queues the non-empty opening or closing commands. Edits of the text and check box are
 * written straight to the settings file, while list edits go through the deferred save. The
 * restore methods fill the fields from the file and only emit changed.
 */
#include "titling/pageactionstate.h"

#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "titling/command_lists.h"

PageActionState::PageActionState(IniFile& settings, CommandSink& queue, const ProgramState& state, QObject* parent)
    : QObject(parent), settings_(settings), queue_(queue), state_(state) {
    Evenement_Led.Kind = lkGreenLight;
    // Every state change of the indicator, including those made by Toggle, reaches the port switch
    // once it is set.
    Evenement_Led.OnChange = [this](TLedState) {
        if (portSwitch_) portSwitch_->Com_LedChange();
    };
    connect(&Evenement_Led, &LinkIndicator::stateChanged, this, &PageActionState::changed);
}

bool PageActionState::VerifierEvenement(const QByteArray& rawTitle) {
    const QByteArray trigger = textrules::trimmed(Evenement_Texte);
    if (trigger.isEmpty()) return false;
    const bool found = rawTitle.contains(trigger);
    // Only a change of presence acts. With trigger "Live", the titles "Live A" then "Live B" give
    // found == active_ == true on the second call, so the opening commands go out once.
    if (found == active_) return false;
    Toggle(found, found ? Evenement_Ouverture : Evenement_Fermeture);
    return found;
}

// The indicator first (its change handler may queue the encoder's status), then the commands in list order.
void PageActionState::Toggle(bool active, const QList<QByteArray>& commands) {
    // The flag is set before the indicator changes, so code run by its change handler already
    // reads the new EvenementActif.
    active_ = active;
    const QList<QByteArray> toSend = NonEmptyCommands(commands);
    Evenement_Led.SetState(active ? lsOn : lsOff);
    for (const QByteArray& command : toSend)
        queue_.AjouterEnvoi(command, AnswerTarget::None);
}

void PageActionState::Evenement_LedClick() {
    if (portSwitch_) portSwitch_->Com_LedClick();
}

void PageActionState::Evenement_TexteChange() {
    // While saving is held the fields keep the edit, but the file is left untouched.
    if (state_.SavingHeld()) return;
    settings::write(settings_, settings::TriggerText, Evenement_Texte);
    settings::write(settings_, settings::SendTitles, !Evenement_PasTitrer);
}

void PageActionState::Evenement_OuvertureChange(const QList<QByteArray>& lines) {
    Evenement_Ouverture = lines;
    Commandes_MemoChange();
}

void PageActionState::Evenement_FermetureChange(const QList<QByteArray>& lines) {
    Evenement_Fermeture = lines;
    Commandes_MemoChange();
}

void PageActionState::Commandes_MemoChange() {
    if (deferredSave_) deferredSave_->Commandes_MemoChange();
}

void PageActionState::RestoreLists(const IniFile& file) {
    Evenement_Ouverture = settings::read(file, settings::OpeningCommands);
    Evenement_Fermeture = settings::read(file, settings::ClosingCommands);
    emit changed();
}

void PageActionState::RestoreTrigger(const IniFile& file) {
    Evenement_Texte = settings::read(file, settings::TriggerText);
    // Stored inverted: a checked box means titles are withheld, so "Titrer" holds false.
    Evenement_PasTitrer = !settings::read(file, settings::SendTitles);
    emit changed();
}
