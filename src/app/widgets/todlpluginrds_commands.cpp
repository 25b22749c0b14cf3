// The main window's share of the station pages: the trigger-text event, the batch page, the priority
// announcement and the deferred save of their lists, bound to the title flow, the port page and the queue.

#include "app/widgets/todlpluginrds.h"

#include "serial/pageparametragestate.h"

void TODLPluginRDS::PrepareCommandLists() {
    // Evenement_Led shares the port indicator's handlers.
    Event.setPortSwitch(*pageParametrageState);
    Event.setDeferredSave(Saving);
    Batch.setDeferredSave(Saving);
    Announcement.setDeferredSave(Saving);

    Titling.setTriggerEvent(Event);
    Titling.setAnnouncement(Announcement);
}

// Start sequence, step 10: the batch commands, the opening and closing commands, then the trigger text and
// the option not to send titles while it is present.
void TODLPluginRDS::RestoreCommandLists() {
    Batch.Restore(Settings);
    Event.RestoreLists(Settings);
    Event.RestoreTrigger(Settings);
}

void TODLPluginRDS::FlushDeferredCommandSave() {
    Saving.Flush();
}
