/*
 * Bundles edits of the command lists and announcement texts into one delayed write: each edit
 * restarts a single-shot timer, and its timeout runs the save through guarded. Flush runs a
 * pending save at once, and Stop drops it.
 */
#include "app/deferredcommandsave.h"

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "titling/pageactionstate.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"

DeferredCommandSave::DeferredCommandSave(IniFile& settings, const PageAmorcageState& batch,
                                         const PageActionState& event, const PageAnnonceState& announcement,
                                         const ProgramState& state, QObject* parent)
    : QObject(parent), settings_(settings), batch_(batch), event_(event), announcement_(announcement), state_(state) {
    // The interval is set once here, so each start() in Commandes_MemoChange waits the full 5000
    // ms again, however much of the previous wait had passed.
    HorlogeEnregistrement.setInterval(DelayMs);
    HorlogeEnregistrement.setSingleShot(true);
    connect(&HorlogeEnregistrement, &QTimer::timeout, this,
            [this] { guarded([this] { HorlogeEnregistrementTimer(); }); });
}

void DeferredCommandSave::Commandes_MemoChange() {
    // An edit that arrives while saving is held starts nothing, but a timer already running keeps
    // its course.
    if (state_.SavingHeld()) return;
    HorlogeEnregistrement.start();
}

void DeferredCommandSave::HorlogeEnregistrementTimer() {
    // Stopping first also serves a direct call from Flush: isActive() turns false, so a second
    // Flush saves nothing.
    HorlogeEnregistrement.stop();
    // The timer is already stopped, so a sealed file makes the pending save vanish rather than
    // wait.
    if (settings_.Sealed()) return; // an uninstall is under way: nothing to save
    settings::write(settings_, settings::BatchCommands, batch_.Commandes_Memo);
    settings::write(settings_, settings::OpeningCommands, event_.Evenement_Ouverture);
    settings::write(settings_, settings::ClosingCommands, event_.Evenement_Fermeture);
    settings::write(settings_, settings::AnnouncementStart, announcement_.AnnonceOuverture);
    settings::write(settings_, settings::AnnouncementStop, announcement_.AnnonceFermeture);
    emit saved();
}

void DeferredCommandSave::Flush() {
    // Only a running timer means an unsaved edit; otherwise Flush writes nothing.
    if (HorlogeEnregistrement.isActive()) HorlogeEnregistrementTimer();
}
