#pragma once
// The priority announcement of the "Annonce" page. While the announcement file (watched by
// NotificationAnnonce) holds a text, the title flow sends no titles and that text, prefixed and normalised
// like a title, goes to the encoder instead. A priority announcement also sends the start text before it and
// the stop text when it ends; the song title is sent again when any announcement ends.
//
// The window keeps two records: the current one (read at each evaluation; its start and stop texts follow
// their edit boxes) and the previous one, a copy of the current one taken at the end of each evaluation. The
// start and stop texts sent are the previous record's.
//
// Runs on the window's thread without a window. Texts are Windows-1252, paths file-system bytes. Reading the
// announcement file never raises; settings writes raise EIniWrite.

#include "serial/commandsink.h"
#include "serial/linkindicator.h"
#include "titling/announcement_file.h"
#include "titling/deferredsave.h"
#include "titling/tfilenotification.h"
#include "titling/titlegate.h"

#include <QByteArray>
#include <QObject>

#include <optional>

class IniFile;
class ProgramState;
class TCustomComPort;
class PageTitrageState;
struct SendSettings;

// The boxes of FichierAnnonce_SourceClick, which the page "Annonce" shows.
class AnnouncementDialogs {
public:
    virtual ~AnnouncementDialogs() = default;
    // The question whether a chosen file that does not exist is to be created; true: Yes.
    virtual bool confirmCreation() = 0;
    // The error box of a creation that failed.
    virtual void reportCreationError() = 0;
};

class PageAnnonceState : public QObject, public AnnouncementState {
    Q_OBJECT

public:
    // port: read for its connected state. titling: the template, prefix and options, the sent-title label and
    // ActualiserTitrage. queue: where the texts and the read-back go (the send queue). sendSettings: the port page's
    // send settings, read for "Délai OFF". settings: written by FichierAnnonce_SourceClick. state: once an
    // uninstall is under way the source click does nothing and a sent announcement is not shown. All must
    // outlive this.
    PageAnnonceState(const TCustomComPort& port, PageTitrageState& titling, CommandSink& queue,
                     const SendSettings& sendSettings, IniFile& settings, const ProgramState& state,
                     QObject* parent = nullptr);
    ~PageAnnonceState() override; // stops the watcher

    // Asked after each edit of the start and stop texts; none until set. save must outlive this.
    void setDeferredSave(DeferredSave& save) { deferredSave_ = &save; }
    // The creation question of FichierAnnonce_SourceClick and its error box; until set, no file is created.
    // dialogs must outlive this.
    void setDialogs(AnnouncementDialogs& dialogs) { dialogs_ = &dialogs; }

    // Controls: the file path, the start and stop texts, the two indicators (bound to no port).
    QByteArray FichierAnnonce;
    QByteArray AnnonceOuverture;
    QByteArray AnnonceFermeture;
    LinkIndicator AnnonceLedGreen;
    LinkIndicator AnnonceLedRed;

    const TAnnoncePrioritaire& Current() const { return current_; }
    const TAnnoncePrioritaire& Previous() const { return previous_; }
    // The announcement file was refused at its last reading for being over AnnouncementFileRead::MaxBytes;
    // the records keep the last announcement read.
    bool FileTooLarge() const { return fileTooLarge_; }
    // The title flow withholds titles while this holds.
    bool AnnouncementActive() const override { return !current_.information.isEmpty(); }

    TFileNotification NotificationAnnonce;

    // Start of the program: both records emptied.
    void Reset();
    // Start of the program: "Annonce" "Fichier", "Ouverture", "Fermeture"; writes nothing.
    void Restore(const IniFile& file);

    // User edits of the start and stop texts: into the box and the current record, then the deferred save.
    void AnnonceOuvertureChange(const QByteArray& text);
    void AnnonceFermetureChange(const QByteArray& text);
    // The "..." button once its dialog has closed: chosen is the chosen path, nothing when cancelled. A chosen
    // file that does not exist is created on request (three lines); a failure shows the error box and keeps
    // the path. Unless uninstalling, "Annonce" "Fichier" is saved, then ActualiserAnnonce runs.
    void FichierAnnonce_SourceClick(const std::optional<QByteArray>& chosen);
    // Re-arms the watcher when FichierAnnonce differs from its file (byte for byte), then evaluates once.
    void ActualiserAnnonce();
    // One evaluation of the announcement file (also the watcher's change event).
    void NotificationAnnonceChanged();

signals:
    // The state shown by the page changed.
    void changed();
    // The announcement file was just refused (once until a reading succeeds again); message in Windows-1252.
    void fileRefused(const QByteArray& message);

private:
    void EndAnnouncement(const QByteArray& name);
    void Broadcast(const QByteArray& name);
    void SetLight(LinkIndicator& led, bool lit);
    void Commandes_MemoChange();
    void refuseFile();

    const TCustomComPort& port_;
    PageTitrageState& titling_;
    CommandSink& queue_;
    const SendSettings& sendSettings_;
    DeferredSave* deferredSave_ = nullptr;
    AnnouncementDialogs* dialogs_ = nullptr;
    IniFile& settings_;
    const ProgramState& state_;
    TAnnoncePrioritaire current_;
    TAnnoncePrioritaire previous_;
    bool fileTooLarge_ = false;
};
