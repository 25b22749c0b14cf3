#pragma once
// The state of this run of the program, owned by the main window (or by the program entry when the program
// uninstalls without a window) and handed by reference to whatever reads it. Window thread only.

#include <QByteArray>

#include <functional>
#include <vector>

class ProgramState {
public:
    ProgramState() = default;
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // The per-installation data folder (ends with "/"). The start sequence may replace it by the executable's
    // folder.
    QByteArray DossierDonnees;
    // The name the taskbar and the tray give the program, set by the start sequence and the stream name.
    QByteArray ApplicationTitle;

    // From the creation of the window to the end of its start sequence: the geometry is not saved.
    bool DemarrageEnCours = true;
    // While the start sequence applies stored settings to the controls.
    bool ChargementEnCours = false;
    // While an encoder exchange runs (its busy mark).
    bool ExchangeBusy = false;
    // Settings-saving handlers skip while stored settings are applied or an exchange runs; no exchange starts
    // then either.
    bool SavingHeld() const { return ChargementEnCours || ExchangeBusy; }

    // While the uninstall question is open: a second request meanwhile is refused.
    bool UninstallAsked = false;
    // Set once an uninstall has been confirmed, for the rest of the process.
    bool DesinstallationEnCours() const { return uninstalling_; }
    // The uninstall is confirmed: sets DesinstallationEnCours, then runs each closer in the order added, so
    // that nothing writes the settings file or the journal and the send queue accepts nothing from now on.
    void ConfirmUninstall();
    // What must stop writing at an uninstall (the owner adds its settings store, send queue and journal).
    void AddUninstallCloser(std::function<void()> closer) { closers_.push_back(std::move(closer)); }

private:
    bool uninstalling_ = false;
    std::vector<std::function<void()>> closers_;
};

// Sets ChargementEnCours for its own life and clears it on every way out, an error included: a restore that
// fails half-way must not leave every later exchange refused and every setting unsaved.
class LoadingMark {
public:
    explicit LoadingMark(ProgramState& state) : state_(state) { state_.ChargementEnCours = true; }
    ~LoadingMark() { state_.ChargementEnCours = false; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    ProgramState& state_;
};
