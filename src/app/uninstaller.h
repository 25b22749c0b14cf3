#pragma once
// The uninstall of one installation: after the user's confirmation, in this order, the program state's
// ConfirmUninstall (DesinstallationEnCours set, the writers closed),
// the two launchers (only those that start this installation), the settings file and the journal, the data
// folder and its parent (each only when empty), the installed-programs record (with the shared icon and
// folders once no other record is left), then the program's removal of itself, and the end of the process.
// Every step ignores its errors; declining changes nothing.

#include "app/installation.h"
#include "core/auto_suppression.h"
#include "core/programstate.h"

#include <QByteArray>

#include <functional>

class Uninstaller {
public:
    // The question, before the executable's folder (Windows-1252; lines end with "\n").
    static inline const QByteArray Question = "Souhaitez-vous r\xE9"
                                              "ellement d\xE9sinstaller Ondaline Plugin RDS ?\n\nR\xE9pertoire : ";

    // state must outlive the uninstall.
    Uninstaller(Installation installation, ProgramState& state)
        : installation_(std::move(installation)), state_(state) {}

    // Asks the user (the question, then the folder); true for yes.
    std::function<bool(const QByteArray& question, const QByteArray& folder)> Confirm;
    // Starts the program's removal of itself (AutoSuppression by default); false when it could not start.
    std::function<bool()> RemoveProgram = [] { return AutoSuppression(); };
    // Ends the process at once without its close path (no settings written); called after the removal of
    // the program has been started, or could not be.
    std::function<void()> EndProcess;

    // False when the user declined (nothing changed); true when the uninstall ran and EndProcess was called.
    bool Desinstaller();

private:
    void RemoveLaunchers();
    void RemoveData();
    void RemoveRecord();

    Installation installation_;
    ProgramState& state_;
};
