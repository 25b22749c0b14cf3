#include "core/programstate.h"

void ProgramState::ConfirmUninstall() {
    desinstallation_ = true;
    for (const auto& closer : closers_)
        closer();
}
