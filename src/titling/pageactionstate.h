#pragma once
// The trigger-text event of the "Evénement" page: while a given text appears in the raw title, the encoder is
// put into a special state. The first title that holds the text lights Evenement_Led and queues the opening
// commands; the first later title without it turns the indicator off and queues the closing commands. The
// event itself (EvenementActif) is never saved: every run of the program starts with it off.
//
// Runs on the window's thread without a window; the page binds its controls to the public state below and
// calls the handlers. Texts are Windows-1252. Only settings writes raise (EIniWrite).

#include "serial/commandsink.h"
#include "serial/linkindicator.h"
#include "serial/portswitch.h"
#include "titling/deferredsave.h"
#include "titling/titlegate.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class IniFile;
class ProgramState;

class PageActionState : public QObject, public TriggerEvent {
    Q_OBJECT

public:
    // settings: the settings file written by Evenement_TexteChange; queue: where the opening and closing
    // commands go (the send queue); state: Evenement_TexteChange writes nothing while its saving is held. All
    // three must outlive the event.
    PageActionState(IniFile& settings, CommandSink& queue, const ProgramState& state, QObject* parent = nullptr);

    // The port indicator's handlers, which Evenement_Led shares: its change handler runs at each change of
    // Evenement_Led's state, its click handler at each click on it; none until set. port must outlive the event.
    void setPortSwitch(PortSwitch& port) { portSwitch_ = &port; }
    // Asked after each edit of the two command lists; none until set. save must outlive the event.
    void setDeferredSave(DeferredSave& save) { deferredSave_ = &save; }

    // Controls: the trigger text as typed, "Ne pas titrer lors de la détection", the two command lists (one
    // command per line) and the indicator, which is bound to no port.
    QByteArray Evenement_Texte;
    bool Evenement_PasTitrer = false;
    QList<QByteArray> Evenement_Ouverture;
    QList<QByteArray> Evenement_Fermeture;
    LinkIndicator Evenement_Led;

    bool EvenementActif() const { return active_; }

    // The check on the raw title (neither prefixed nor normalised; the search is case-sensitive): true
    // exactly when this call switched the event on and queued the opening commands. A trigger text of blanks
    // only changes nothing.
    bool VerifierEvenement(const QByteArray& rawTitle) override;
    bool WithholdTitle() const override { return Evenement_PasTitrer; }
    // Edits of the trigger text and clicks on the check box: unless loading or uninstalling, writes
    // "Evénement"/"Texte déclencheur" (as typed) and "Titrer" (the opposite of the box). The event is not
    // evaluated again here.
    void Evenement_TexteChange();
    // Edits of the lists by the user: stored, then the deferred save is asked for.
    void Evenement_OuvertureChange(const QList<QByteArray>& lines);
    void Evenement_FermetureChange(const QList<QByteArray>& lines);
    void Evenement_LedClick();

    // Start of the program: the two lists, then the trigger text and the check box; writes nothing.
    void RestoreLists(const IniFile& file);
    void RestoreTrigger(const IniFile& file);

signals:
    // The state shown by the page changed (restore, indicator).
    void changed();

private:
    void Toggle(bool active, const QList<QByteArray>& commands);
    void Commandes_MemoChange();

    IniFile& settings_;
    CommandSink& queue_;
    const ProgramState& state_;
    DeferredSave* deferredSave_ = nullptr;
    PortSwitch* portSwitch_ = nullptr;
    bool active_ = false;
};
