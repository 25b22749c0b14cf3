#pragma once
// The titling flow: the title source and its watcher NotificationODL, the prefix, the four normaliser options
// and the command template. Each run reads the title file's first line, normalises it, shows it as the
// current title and, when the link allows, queues the title command (name "=" title) and the read-back query
// (name "?"). Com_CommandeChange saves these settings and runs the flow again.
//
// Runs on the window's thread and needs no window: the title page and the port page bind their controls to
// it through the setters, the handlers and the signals below. Texts and paths are Windows-1252 / file-system
// bytes. Only settings writes raise (EIniWrite); callers run the handlers through guarded().

#include "core/captions.h"
#include "core/settings_table.h"
#include "serial/commandsink.h"
#include "serial/command_name.h"
#include "titling/tfilenotification.h"
#include "titling/titlegate.h"
#include "titling/tscrutedossier.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class FichierIni;
class ProgramState;
class TCustomComPort;
struct SendSettings;

// How a title label is drawn: the italic placeholder "(indéfini)", or a title in bold italics.
enum class LabelStyle { Italic, BoldItalic };

// A label's caption (every "&" of outside text doubled, as the window's labels want it) and its style.
struct Libelle {
    QByteArray caption;
    LabelStyle style = LabelStyle::Italic;
    bool operator==(const Libelle&) const = default;
};

// The four normaliser options of the title page, on by default.
struct OptionsTitrage {
    bool Majuscules = true; // "Tout en majuscules"
    bool Accents = true;    // "Sans accents"
    bool Nettoyer = true;   // "Retirer les caractères non standards"
    bool Tronquer = true;   // "Tronquer à 64 caractères"
    bool operator==(const OptionsTitrage&) const = default;
};

class TTitrage : public QObject {
    Q_OBJECT

public:
    // port: read for its connected state only. file: where the title and its read-back go (the send queue).
    // envoi: the port page's send settings, read for "Délai OFF" (Com_Delai_Desactiver) at each title.
    // reglages: the settings file written by Com_CommandeChange. state: Com_CommandeChange does nothing once an
    // uninstall is under way. All five must outlive the flow.
    TTitrage(const TCustomComPort& port, CommandSink& file, const SendSettings& envoi, FichierIni& reglages,
             const ProgramState& state,
             QObject* parent = nullptr);
    ~TTitrage() override; // stops the watcher

    // Whether the stored settings are being applied, read at each use; not loading until bound.
    std::function<bool()> ChargementEnCours = [] { return false; };
    // What may hold a title back, asked at each title: no announcement and no trigger-text event until set.
    // Each must outlive the flow.
    void setAnnouncement(const AnnouncementState& annonce) { annonce_ = &annonce; }
    void setTriggerEvent(TriggerEvent& evenement) { evenement_ = &evenement; }

    // Titrage_Source: the entries (sorted without regard to case) and the selected one ("" when none).
    const QList<QByteArray>& Sources() const { return sources_; }
    const QByteArray& Source() const { return source_; }
    // Adds chemin unless an entry equals it byte for byte; returns the index of the entry that holds it.
    int AjouterSource(const QByteArray& chemin);
    // Selects entry index; any index outside the list clears the selection.
    void SelectionnerSource(int index);

    // Titrage_Prefixe, the four options, and the command template (Com_Commande on the port page).
    const QByteArray& Prefixe() const { return prefixe_; }
    void setPrefixe(const QByteArray& prefixe);
    const OptionsTitrage& Options() const { return options_; }
    void setOptions(const OptionsTitrage& options);
    const QByteArray& Commande() const { return commande_; }
    void setCommande(const QByteArray& commande);
    QByteArray NomCommande() const { return ::NomCommande(commande_); }

    // The current title (Titre_Courant): "(indéfini)" in italics until a title file is read.
    const Libelle& TitreCourant() const { return titreCourant_; }

    // Re-arms the watcher when the source differs from the armed path (byte for byte), then runs the flow once.
    void ActualiserTitrage();
    // One run of the flow: read, normalise, show, then the sending steps.
    void NotificationODLChanged();
    // The settings handler of the title page and of the template: unless loading or uninstalling, writes
    // "COM"/"Commande", "Titrage"/"Source", "Prefixe", "Majuscules", "Accents", "Nettoyer", "Tronquer" in
    // that order (template and prefix protected), then runs ActualiserTitrage.
    void Com_CommandeChange();
    // A title file found by the folder scanner: added to the list.
    void ScruteFichier(TScruteDossier* Sender, const QByteArray& Nom);
    // Lists the host's title files: "Ondaline.txt" in dossierApplication + "Ondaline" and its direct
    // subfolders, when that folder exists. dossierApplication ends with "/".
    void ScruterSources(const QByteArray& dossierApplication);

    // Start of the program, while the stored settings are applied (nothing is written). RestaurerSource:
    // a stored "Source" is added to the list when absent and selected. RestaurerCommande: "COM"/"Commande",
    // default "PS_TEXT". RestaurerPrefixeEtOptions: "Prefixe" and the four options. Every "þ" is removed
    // from the template and the prefix.
    void RestaurerSource(const FichierIni& fichier);
    void RestaurerCommande(const FichierIni& fichier);
    void RestaurerPrefixeEtOptions(const FichierIni& fichier);

    // For the announcement: prefix + texte normalised with the current options, and showing a text just
    // queued in Com_Text as the title flow does.
    QByteArray Normaliser(const QByteArray& texte) const;
    void MontrerTitreTransmis(const QByteArray& normalise);

    TFileNotification NotificationODL;
    TScruteDossier Scrute;

signals:
    void sourcesChanged();
    void prefixeChanged(const QByteArray& prefixe);
    void optionsChanged(const OptionsTitrage& options);
    void commandeChanged(const QByteArray& commande);
    void titreCourantChanged(const Libelle& titre);
    // Com_Text on the port page: the title just queued, bold italics.
    void comTextChanged(const Libelle& texte);

private:
    void Envoyer(const QByteArray& titreBrut, const QByteArray& normalise);
    void montrerTitreCourant(const Libelle& titre);

    const TCustomComPort& port_;
    CommandSink& file_;
    const SendSettings& envoi_;
    const AnnouncementState* annonce_ = nullptr;
    TriggerEvent* evenement_ = nullptr;
    FichierIni& reglages_;
    const ProgramState& state_;
    QList<QByteArray> sources_;
    QByteArray source_;
    QByteArray prefixe_;
    OptionsTitrage options_;
    QByteArray commande_{settings::CommandTemplate.defaultText()};
    Libelle titreCourant_{captions::Undefined, LabelStyle::Italic};
};
