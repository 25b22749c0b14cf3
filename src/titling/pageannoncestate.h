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
#include "titling/deferredsave.h"
#include "titling/announcement_file.h"
#include "titling/tfilenotification.h"
#include "titling/titlegate.h"

#include <QByteArray>
#include <QObject>

#include <optional>

class FichierIni;
class ProgramState;
class TCustomComPort;
class TTitrage;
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

class TAnnonce : public QObject, public AnnouncementState {
    Q_OBJECT

public:
    // port: read for its connected state. titrage: the template, prefix and options, the sent-title label and
    // ActualiserTitrage. file: where the texts and the read-back go (the send queue). envoi: the port page's
    // send settings, read for "Délai OFF". reglages: written by FichierAnnonce_SourceClick. state: once an
    // uninstall is under way the source click does nothing and a sent announcement is not shown. All must
    // outlive this.
    TAnnonce(const TCustomComPort& port, TTitrage& titrage, CommandSink& file, const SendSettings& envoi,
             FichierIni& reglages, const ProgramState& state, QObject* parent = nullptr);
    ~TAnnonce() override; // stops the watcher

    // Asked after each edit of the start and stop texts; none until set. save must outlive this.
    void setDeferredSave(DeferredSave& save) { enregistrement_ = &save; }
    // The creation question of FichierAnnonce_SourceClick and its error box; until set, no file is created.
    // dialogs must outlive this.
    void setDialogs(AnnouncementDialogs& dialogs) { dialogs_ = &dialogs; }

    // Controls: the file path, the start and stop texts, the two indicators (bound to no port).
    QByteArray FichierAnnonce;
    QByteArray AnnonceOuverture;
    QByteArray AnnonceFermeture;
    LinkIndicator AnnonceLedGreen;
    LinkIndicator AnnonceLedRed;

    const TAnnoncePrioritaire& Courante() const { return courante_; }
    const TAnnoncePrioritaire& Precedente() const { return precedente_; }
    // The title flow withholds titles while this holds.
    bool AnnonceActive() const override { return !courante_.information.isEmpty(); }

    TFileNotification NotificationAnnonce;

    // Start of the program: both records emptied.
    void Reinitialiser();
    // Start of the program: "Annonce" "Fichier", "Ouverture", "Fermeture"; writes nothing.
    void Restaurer(const FichierIni& fichier);

    // User edits of the start and stop texts: into the box and the current record, then the deferred save.
    void AnnonceOuvertureChange(const QByteArray& texte);
    void AnnonceFermetureChange(const QByteArray& texte);
    // The "..." button once its dialog has closed: choisi is the chosen path, nothing when cancelled. A chosen
    // file that does not exist is created on request (three lines); a failure shows the error box and keeps
    // the path. Unless uninstalling, "Annonce" "Fichier" is saved, then ActualiserAnnonce runs.
    void FichierAnnonce_SourceClick(const std::optional<QByteArray>& choisi);
    // Re-arms the watcher when FichierAnnonce differs from its file (byte for byte), then evaluates once.
    void ActualiserAnnonce();
    // One evaluation of the announcement file (also the watcher's change event).
    void NotificationAnnonceChanged();

signals:
    // The state shown by the page changed.
    void changed();

private:
    void Terminer(const QByteArray& nom);
    void Diffuser(const QByteArray& nom);
    void Allumer(LinkIndicator& led, bool allume);
    void Commandes_MemoChange();

    const TCustomComPort& port_;
    TTitrage& titrage_;
    CommandSink& file_;
    const SendSettings& envoi_;
    DeferredSave* enregistrement_ = nullptr;
    AnnouncementDialogs* dialogs_ = nullptr;
    FichierIni& reglages_;
    const ProgramState& state_;
    TAnnoncePrioritaire courante_;
    TAnnoncePrioritaire precedente_;
};
