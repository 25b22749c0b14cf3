#pragma once
// The behaviour of the "Port COM" page: its controls' state and every handler, bound to the window's serial
// port, its link supervisor, its settings file and its send queue. The page widget only shows this state and
// forwards the user's actions; the window hands it the answers of the queue (AnswerSink).
//
// Texts are Windows-1252; label captions are in label form (every "&" of outside text doubled). Every
// handler emits changed() when it is done, so that the widget shows the new state.

#include "core/settings_table.h"
#include "serial/comsettinglist.h"
#include "serial/linkindicator.h"
#include "serial/linksupervisor.h"
#include "serial/command_name.h"
#include "serial/sendqueue.h"

#include "serial/tcomport.h"
#include <QByteArray>

#include <QObject>
#include <QPointer>

#include <functional>

class AppError;
class FichierIni;
class ProgramState;

// What a label shows: its caption and the two style flags the handlers change.
struct EtatLibelle {
    QByteArray Caption;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const EtatLibelle&) const = default;
};

// Who ran Com_PortChange: a spinner saves only; the others also refresh the title and the link status.
enum class PortChangeSender { None, Liste, Com_Retard_Position, Com_Delai_Position };

class PortPage : public QObject, public AnswerSink {
    Q_OBJECT

public:
    // What the page uses of the rest of the window.
    struct Liens {
        std::function<void(const QByteArray&, AnswerTarget)> AjouterEnvoi;
        std::function<void()> ActualiserTitrage;
        std::function<QByteArray()> NomFlux; // the text of the stream name box
    };

    // port, state, liaison and reglages must outlive the page. Binds the lists and the indicator to the port
    // and the port's after-open/after-close notifications to ComPort1AfterOpen.
    PortPage(TCustomComPort& port, const ProgramState& state, LinkSupervisor& liaison, FichierIni& reglages,
             Liens liens, QObject* parent = nullptr);
    // Unbinds the port's notifications: the closing of the port at the program's end is not saved.
    ~PortPage() override;

    // Controls. Lists and indicator carry their own state; the rest is plain state shown by the widget.
    ComSettingList Com_Port, Com_Bps, Com_Bits, Com_Parite, Com_BitArret, Com_Flux;
    LinkIndicator Com_Led;
    QByteArray Com_Commande = settings::CommandTemplate.defaultText();
    QByteArray Com_Etat;
    QByteArray Com_Erreur;
    QByteArray Com_Erreur_Aide; // tooltip of Com_Erreur: how to fix the last error, when we know
    EtatLibelle Com_Text, Com_PS;
    int Com_Retard_Position = 0;
    int Com_Delai_Position = 100;
    bool Com_Delai_Desactiver = false;
    // Enabled state of Com_Delai_Label, Reponse_Label, Reponse and Com_PS_Label.
    bool AttenteReponse = true;
    QByteArray Requete;
    QByteArray Reponse;
    bool Requete_Demander = false; // enabled

    static constexpr int RetardMin = 0, RetardMax = 10000, DelaiMin = 50, DelaiMax = 10000, Pas = 50;

    // Handlers.
    void Com_PortChange(PortChangeSender sender);
    void Com_Retard_PositionClick(PortChangeSender spinner, int position);
    void Com_LedChange();
    void Com_LedClick();
    void ComPort1AfterOpen();
    void RequeteChange(bool parLaBoite);
    // True when the key was taken (Enter with the request button enabled).
    bool RequeteKeyPress(char key);
    void Requete_DemanderClick();
    void Com_Text_LabelClick();
    void Com_Text_LabelDblClick();
    void Com_PS_LabelClick();
    void Com_Erreur_LabelClick();
    void Com_Delai_Desactiver_LabelClick();
    void Com_Delai_DesactiverClick();

    // A serial port error for Com_Erreur (the window's application-wide handler routes it here).
    void AfficherErreur(const AppError& erreur);
    // The titling flow's title last queued, shown in Com_Text in bold italics.
    void AfficherTitreTransmis(const QByteArray& titre);

    // The start sequence's share of this page: the speed list loses "Custom", then each list selects its
    // stored value (else its first entry, never the simulator) and the port takes it; then the spinners and
    // the switch. Run while ChargementEnCours is set.
    void RestaurerReglages();
    // The values the send queue reads.
    SendSettings ReglagesEnvoi() const;
    bool ChargementEnCours() const;

    // AnswerSink: answers of the queue.
    void showInLabel(AnswerTarget label, const QByteArray& caption) override;
    void showInEditBox(AnswerTarget box, const QByteArray& text) override;

    // Com_Etat shown in the error colour: link lost, or encoder silent.
    bool Com_Etat_Alerte = false;

signals:
    void changed();

private:
    void initialiserListes();
    void enregistrerReglages();
    void restaurerListe(ComSettingList& liste, const settings::TextSetting& cle);
    EtatLibelle* label(AnswerTarget target);
    void lierLiaison();
    void actualiserEtat();
    void montrerErreurLiaison(const QByteArray& message);
    void arreterReconnexion(bool ouvrirPortChoisi);

    QPointer<TCustomComPort> port_;
    const ProgramState& state_;
    LinkSupervisor& liaison_;
    FichierIni& reglages_;
    Liens liens_;
};
