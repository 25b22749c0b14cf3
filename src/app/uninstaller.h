#pragma once
// The uninstall of one installation: after the user's confirmation, in this order, the program state's
// ConfirmUninstall (DesinstallationEnCours set, the writers closed), the program's removal of itself (started
// first: when it cannot start, the uninstall is reported as failed and nothing is removed), the two launchers
// (only those that start this installation), the settings file and the journal, the data folder and its
// parent (each only when empty), the installed-programs record (with the shared icon and folders once no
// other record is left), and the end of the process.
//
// Only a copy installed by hand removes its executable: one that a system package owns is left to the
// package manager (the user is told how to remove the package), and one whose file this user may not delete
// stays too (he is told so). Every removal step ignores its errors; declining changes nothing.

#include "app/installation.h"
#include "core/auto_suppression.h"
#include "core/programstate.h"
#include "platform/package_owner.h"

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
    // The package that owns the executable, empty for a copy installed by hand (dpkg's answer by default).
    std::function<QByteArray(const QByteArray& executable)> packageOf = platform::owningPackage;
    // Whether this user may delete the executable (the file system's answer by default).
    std::function<bool(const QByteArray& executable)> mayRemove = platform::userMayRemove;
    // Tells the user (message in Windows-1252; failed: an error rather than a notice) what the uninstall did
    // not do; called before EndProcess, only when there is something to say.
    std::function<void(const QByteArray& message, bool failed)> reportOutcome;
    // Ends the process at once without its close path (no settings written); called after the removal of
    // the program has been started, or could not be.
    std::function<void()> EndProcess;

    // False when the user declined (nothing changed); true when the uninstall ran (or failed) and EndProcess
    // was called.
    bool Desinstaller();
    // True after an uninstall whose removal of the program could not start (then nothing was removed).
    bool failed() const { return failed_; }

    // The texts of reportOutcome.
    static QByteArray packagedMessage(const QByteArray& package);
    static QByteArray notRemovableMessage(const QByteArray& executable);
    static QByteArray selfRemovalFailedMessage();

private:
    void RemoveLaunchers();
    void RemoveData();
    void RemoveRecord();

    Installation installation_;
    ProgramState& state_;
    bool failed_ = false;
};
