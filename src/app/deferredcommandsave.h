#pragma once
// The deferred save of the command lists and the two announcement texts: an edit only (re)starts the
// 5000 ms timer HorlogeEnregistrement, so a burst of edits makes one save, 5 s after the last one. A close of
// the window flushes a pending save at once.
//
// Runs on the window's thread. The save raises EIniWrite when the settings file cannot be written.

#include "titling/deferredsave.h"

#include <QObject>
#include <QTimer>

class IniFile;
class PageAmorcageState;
class PageAnnonceState;
class PageActionState;
class ProgramState;

class DeferredCommandSave : public QObject, public DeferredSave {
    Q_OBJECT

public:
    static constexpr int DelayMs = 5000;

    // Everything given must outlive the save. state: while its saving is held (stored settings being
    // applied), edits are not saved by themselves.
    DeferredCommandSave(IniFile& settings, const PageAmorcageState& batch, const PageActionState& event,
                        const PageAnnonceState& announcement, const ProgramState& state, QObject* parent = nullptr);

    // An edit of a list or of an announcement text: unless loading, the timer starts again from zero.
    void Commandes_MemoChange() override;
    // The save: stops the timer, then writes "Commandes" "Ligne", "Evénement" "Ligne ouverture" and
    // "Ligne fermeture", "Annonce" "Ouverture" and "Fermeture", in that order. Once an uninstall is under way
    // it writes nothing (the settings file may be gone already and must not come back).
    void HorlogeEnregistrementTimer();
    // The close's flush: the save now when one is pending, nothing otherwise.
    void Flush();
    // The window's end: a pending save is dropped.
    void Stop() { HorlogeEnregistrement.stop(); }

    QTimer HorlogeEnregistrement;

signals:
    // A save has been written.
    void saved();

private:
    IniFile& settings_;
    const PageAmorcageState& batch_;
    const PageActionState& event_;
    const PageAnnonceState& announcement_;
    const ProgramState& state_;
};
