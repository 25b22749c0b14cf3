#pragma once
// The behaviour of the "Port COM" page: its controls' state and every handler, bound to the window's serial
// port, its link supervisor, its settings file and its send queue. The page widget only shows this state and
// forwards the user's actions; the window hands it the answers of the queue (AnswerSink).
//
// Texts are Windows-1252; label captions are in label form (every "&" of outside text doubled). Every
// handler emits changed() when it is done, so that the widget shows the new state.

#include "core/settings_table.h"
#include "platform/portwatch.h"
#include "serial/command_name.h"
#include "serial/comsettinglist.h"
#include "serial/linkindicator.h"
#include "serial/linksupervisor.h"
#include "serial/portswitch.h"
#include "serial/sendqueue.h"
#include "serial/streamnamesource.h"
#include "serial/tcomport.h"
#include "serial/titlerefresh.h"

#include <QByteArray>

#include <QObject>
#include <QPointer>

class AppError;
class IniFile;
class ProgramState;

// What a label shows: its caption and the two style flags the handlers change.
struct LabelState {
    QByteArray Caption;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const LabelState&) const = default;
};

// Who ran Com_PortChange: a spinner saves only; the others also refresh the title and the link status.
enum class PortChangeSender { None, List, Com_Retard_Position, Com_Delai_Position };

class PageParametrageState : public QObject, public AnswerSink, public PortSwitch {
    Q_OBJECT

public:
    // What the page uses of the rest of the window: where its commands go (the send queue), the title flow
    // it refreshes, and the stream name box it saves with its settings.
    struct Peers {
        CommandSink& Queue;
        TitleRefresh& Titling;
        const StreamNameSource& Stream;
    };

    // port, state, liaison, settings and the peers must outlive the page. Binds the lists and the indicator to
    // the port and the port's after-open/after-close notifications to ComPort1AfterOpen.
    PageParametrageState(TCustomComPort& port, const ProgramState& state, LinkSupervisor& liaison, IniFile& settings,
                         Peers peers, QObject* parent = nullptr);
    // Unbinds the port's notifications: the closing of the port at the program's end is not saved.
    ~PageParametrageState() override;

    // Controls. Lists and indicator carry their own state; the rest is plain state shown by the widget.
    ComSettingList Com_Port, Com_Bps, Com_Bits, Com_Parite, Com_BitArret, Com_Flux;
    LinkIndicator Com_Led;
    QByteArray Com_Commande = settings::CommandTemplate.defaultText();
    QByteArray Com_Etat;
    QByteArray Com_Erreur;
    QByteArray Com_Erreur_Hint; // tooltip of Com_Erreur: how to fix the last error, when we know
    LabelState Com_Text, Com_PS;
    int Com_Retard_Position = 0;
    int Com_Delai_Position = 100;
    bool Com_Delai_Desactiver = false;
    // Enabled state of Com_Delai_Label, Reponse_Label, Reponse and Com_PS_Label.
    bool WaitForResponse = true;
    QByteArray Requete;
    QByteArray Reponse;
    bool Requete_Demander = false; // enabled

    static constexpr int SendDelayMin = 0, SendDelayMax = 10000, ResponseTimeoutMin = 50, ResponseTimeoutMax = 10000,
                         Step = 50;

    // Handlers.
    void Com_PortChange(PortChangeSender sender);
    void Com_Retard_PositionClick(PortChangeSender spinner, int position);
    void Com_LedChange() override;
    void Com_LedClick() override;
    void ComPort1AfterOpen();
    void RequeteChange(bool fromTheBox);
    // True when the key was taken (Enter with the request button enabled).
    bool RequeteKeyPress(char key);
    void Requete_DemanderClick();
    void Com_Text_LabelClick();
    void Com_Text_LabelDblClick();
    void Com_PS_LabelClick();
    void Com_Erreur_LabelClick();
    void Com_Delai_Desactiver_LabelClick();
    void Com_Delai_DesactiverClick();
    // The user typed a port path in the port box: a character device anywhere (a bridge's link, for
    // instance) is added to the list and chosen; anything else is refused with its reason in Com_Erreur.
    void Com_PortTyped(const QByteArray& text);

    // A serial port error for Com_Erreur (the window's application-wide handler routes it here).
    void ShowError(const AppError& error);
    // The titling flow's title last queued, shown in Com_Text in bold italics.
    void ShowSentTitle(const QByteArray& title);

    // The start sequence's share of this page: the speed list loses "Custom", then each list selects its
    // stored value (else its first entry, never the simulator) and the port takes it; then the spinners and
    // the switch. A stored port that the machine lacks stays selected, shown as absent. Run while
    // ChargementEnCours is set.
    void RestoreSettings();
    // Opens the port when it was open at the last run ("Etat"); an absent one is waited for.
    void ApplyPortState();
    // The values the send queue reads.
    SendSettings CurrentSendSettings() const;
    bool ChargementEnCours() const;

    // AnswerSink: answers of the queue.
    void showInLabel(AnswerTarget label, const QByteArray& caption) override;
    void showInEditBox(AnswerTarget box, const QByteArray& text) override;

    // Com_Etat shown in the error colour: link lost, or encoder silent.
    bool Com_Etat_Alert = false;
    // What the answer of an exchange says: a refused command is shown in Com_Erreur (in the error colour) and
    // journalled; the next accepted command clears it. Other answers change nothing here.
    void showAnswerVerdict(const ExchangeResult& exchange);
    // Com_Erreur shows the encoder's refusal of a command.
    bool Com_Erreur_Refusal() const { return !refusal_.isEmpty() && Com_Erreur == refusal_; }

signals:
    void changed();
    // An answer of the queue reached the page (caption or text as shown, Windows-1252), whatever its target.
    void answerShown(const QByteArray& answer);

private:
    void initLists();
    void saveSettings();
    void restoreList(ComSettingList& list, const settings::TextSetting& key);
    void restorePort();
    void portsChanged();
    LabelState* label(AnswerTarget target);
    void bindLink();
    void refreshState();
    void showLinkError(const QByteArray& message);
    void stopReconnecting(bool openChosenPort);

    QPointer<TCustomComPort> port_;
    const ProgramState& state_;
    LinkSupervisor& liaison_;
    IniFile& settings_;
    Peers peers_;
    QByteArray refusal_; // the Com_Erreur caption of the last refusal shown
    platform::PortWatch portWatch_;
};
