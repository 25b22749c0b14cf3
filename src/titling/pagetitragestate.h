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
#include "serial/command_name.h"
#include "serial/commandsink.h"
#include "serial/encoderprofile.h"
#include "serial/titlerefresh.h"
#include "titling/httptitlesource.h"
#include "titling/sourcecredentials.h"
#include "titling/tfilenotification.h"
#include "titling/titlegate.h"
#include "titling/titlelines.h"
#include "titling/tscrutedossier.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class IniFile;
class ProgramState;
class TitleSource;
class TCustomComPort;
struct SendSettings;

// How a title label is drawn: the italic placeholder "(indéfini)", or a title in bold italics.
enum class LabelStyle { Italic, BoldItalic };

// A label's caption (every "&" of outside text doubled, as the window's labels want it) and its style.
struct StyledCaption {
    QByteArray caption;
    LabelStyle style = LabelStyle::Italic;
    bool operator==(const StyledCaption&) const = default;
};

// The four normaliser options of the title page, on by default.
struct TitlingOptions {
    bool Majuscules = true; // "Tout en majuscules"
    bool Accents = true;    // "Sans accents"
    bool Nettoyer = true;   // "Retirer les caractères non standards"
    bool Tronquer = true;   // "Tronquer à 64 caractères"
    bool operator==(const TitlingOptions&) const = default;
};

class PageTitrageState : public QObject, public TitleRefresh {
    Q_OBJECT

public:
    // port: read for its connected state only. queue: where the title and its read-back go (the send queue).
    // sendSettings: the port page's send settings, read for "Délai OFF" (Com_Delai_Desactiver) at each title.
    // settings: the settings file written by Com_CommandeChange. state: Com_CommandeChange does nothing once an
    // uninstall is under way. All five must outlive the flow.
    PageTitrageState(const TCustomComPort& port, CommandSink& queue, const SendSettings& sendSettings,
                     IniFile& settings, const ProgramState& state, QObject* parent = nullptr);
    ~PageTitrageState() override; // stops the watcher

    // What may hold a title back, asked at each title: no announcement and no trigger-text event until set.
    // Each must outlive the flow.
    void setAnnouncement(const AnnouncementState& announcement) { announcement_ = &announcement; }
    void setTriggerEvent(TriggerEvent& event) { event_ = &event; }

    // Titrage_Source: the entries (sorted without regard to case) and the selected one ("" when none).
    const QList<QByteArray>& Sources() const { return sources_; }
    const QByteArray& Source() const { return source_; }
    // Adds path unless an entry equals it byte for byte; returns the index of the entry that holds it. The
    // password of an address is taken out of it and kept in the credentials file of the data folder, so
    // that neither the list nor the settings file holds it.
    int AddSource(const QByteArray& path);
    // Selects entry index; any index outside the list clears the selection.
    void SelectSource(int index);

    // How a now-playing address is read ("Intervalle", "Champ", "Point de montage"); used by the next
    // ActualiserTitrage.
    const NowPlayingSettings& NowPlaying() const { return nowPlaying_; }
    void setNowPlaying(const NowPlayingSettings& settings) { nowPlaying_ = settings; }
    // Why the selected source gives no title now, in Windows-1252 ("" when it works).
    QByteArray sourceFailure() const;

    // Titrage_Prefixe, the four options, and the command template (Com_Commande on the port page).
    const QByteArray& Prefixe() const { return prefix_; }
    void setPrefix(const QByteArray& prefix);
    const TitlingOptions& Options() const { return options_; }
    void setOptions(const TitlingOptions& options);
    const QByteArray& Commande() const { return command_; }
    void setCommand(const QByteArray& command);
    QByteArray CommandName() const { return ::CommandName(command_); }

    // The encoder profile: RadioText and RT+ lines after each title, and the character set that decides
    // whether a text is empty on air. Setting it does not run the flow.
    const EncoderProfile& Profile() const { return profile_; }
    void setProfile(const EncoderProfile& profile);
    // The lines the last title read produces now (sent or not), with the reason when none would be sent.
    TitleLines currentTitleLines() const;
    // The lines that go with an announcement text (its RadioText, empty RT+ tags).
    QList<QByteArray> announcementLines(const QByteArray& information) const;

    // The current title (Titre_Courant): "(indéfini)" in italics until a title file is read.
    const StyledCaption& CurrentTitle() const { return currentTitle_; }

    // Re-arms the source (the watcher NotificationODL for a file, a poller for an address, a follower for a
    // player) when it differs from the armed one (byte for byte, with its reading settings), then runs the
    // flow once.
    void ActualiserTitrage() override;
    // One run of the flow: read, normalise, show, then the sending steps (for an address or a player, only
    // once a title was received).
    void NotificationODLChanged();
    // The settings handler of the title page and of the template: unless loading or uninstalling, writes
    // "COM"/"Commande", "Titrage"/"Source", "Prefixe", "Majuscules", "Accents", "Nettoyer", "Tronquer" in
    // that order (template and prefix protected), for an address "Intervalle", "Champ" and "Point de
    // montage" too, then runs ActualiserTitrage.
    void Com_CommandeChange();
    // A title file found by the folder scanner: added to the list.
    void ScruteFichier(TScruteDossier* Sender, const QByteArray& Nom);
    // Lists the host's title files: "Ondaline.txt" in applicationFolder + "Ondaline" and its direct
    // subfolders, when that folder exists. applicationFolder ends with "/".
    void ScanSources(const QByteArray& applicationFolder);

    // Start of the program, while the stored settings are applied (nothing is written). RestoreSource:
    // a stored "Source" is added to the list when absent and selected, with its reading settings; none: the
    // host's listed file. RestoreCommand: "COM"/"Commande", default "PS_TEXT". RestorePrefixAndOptions: "Prefixe"
    // and the four options. Every "þ" is removed from the template and the prefix.
    void RestoreSource(const IniFile& file);
    void RestoreCommand(const IniFile& file);
    void RestorePrefixAndOptions(const IniFile& file);

    // For the announcement: prefix + text normalised with the current options, and showing a text just
    // queued in Com_Text as the title flow does.
    QByteArray Normalise(const QByteArray& text) const;
    void ShowSentTitle(const QByteArray& normalise);

    TFileNotification NotificationODL;
    TScruteDossier Scrute;

signals:
    void sourcesChanged();
    void prefixChanged(const QByteArray& prefix);
    void optionsChanged(const TitlingOptions& options);
    void commandChanged(const QByteArray& command);
    void currentTitleChanged(const StyledCaption& title);
    void profileChanged(const EncoderProfile& profile);
    // Com_Text on the port page: the title just queued, bold italics.
    void comTextChanged(const StyledCaption& text);
    // The selected source's failure changed ("" when it works again).
    void sourceFailureChanged(const QByteArray& failure);
    // A line for the exchange journal, once per kind of failure of the source (Windows-1252).
    void sourceJournalLine(const QByteArray& line);

private:
    void Send(const QByteArray& rawTitle, const QByteArray& normalise);
    void showCurrentTitle(const StyledCaption& title);
    RadioTextShaping shaping() const;
    std::unique_ptr<TitleSource> makeTitleSource();
    // source without the password it may hold, the password kept in the credentials file.
    QByteArray keepPasswordApart(const QByteArray& source);
    void armTitleSource();

    const TCustomComPort& port_;
    CommandSink& queue_;
    const SendSettings& sendSettings_;
    const AnnouncementState* announcement_ = nullptr;
    TriggerEvent* event_ = nullptr;
    IniFile& settings_;
    const ProgramState& state_;
    QList<QByteArray> sources_;
    QByteArray source_;
    QByteArray prefix_;
    TitlingOptions options_;
    QByteArray command_{settings::CommandTemplate.defaultText()};
    StyledCaption currentTitle_{captions::Undefined, LabelStyle::Italic};
    EncoderProfile profile_;
    QByteArray lastRawTitle_;
    NowPlayingSettings nowPlaying_;
    NowPlayingSettings armedNowPlaying_;
    SourceCredentials credentials_;
    std::unique_ptr<TitleSource> titleSource_; // never null; destroyed before the watcher it may use
};
