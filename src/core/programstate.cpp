/*
 * Sets the uninstall flag first, so each closer already sees it.
 */
#include "core/programstate.h"

void ProgramState::ConfirmUninstall() {
    uninstalling_ = true;
    for (const auto& closer : closers_)
        closer();
}
