#include "titling/pageannoncestate.h"

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "platform/text_file.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "titling/pagetitragestate.h"
#include "titling/watch_options.h"

#include <QCoreApplication>

namespace {

bool prioritaire(const TAnnoncePrioritaire& announcement) {
    return announcement.prioritaire != 0;
}

// The journal line and the page's state of a refused announcement file; the path follows.
const QByteArray kFileTooLargeMessage = "Fichier d'annonce ignor\xE9 (plus de 1 Mo) : ";

} // namespace

PageAnnonceState::PageAnnonceState(const TCustomComPort& port, PageTitrageState& titling, CommandSink& queue,
                                   const SendSettings& sendSettings, IniFile& settings, const ProgramState& state,
                                   QObject* parent)
    : QObject(parent), port_(port), titling_(titling), queue_(queue), sendSettings_(sendSettings), settings_(settings),
      state_(state) {
    AnnonceLedGreen.Kind = lkGreenLight;
    AnnonceLedRed.Kind = lkRedLight;
    for (LinkIndicator* led : {&AnnonceLedGreen, &AnnonceLedRed})
        connect(led, &LinkIndicator::stateChanged, this, &PageAnnonceState::changed);
    NotificationAnnonce.setOptions(WindowWatchOptions);
    // An announcement folder that is missing or comes and goes is waited for, like the title folder.
    NotificationAnnonce.setRecovery(true);
    connect(&NotificationAnnonce, &TFileNotification::OnChanged, this,
            [this](TFileNotification*) { guarded([this] { NotificationAnnonceChanged(); }); });
}

PageAnnonceState::~PageAnnonceState() {
    NotificationAnnonce.Stop();
}

void PageAnnonceState::Reset() {
    current_ = {};
    previous_ = {};
}

// The stored start and stop texts go into both records: the first evaluation of the run takes them from the
// previous record, which would otherwise send empty texts for an announcement already in the file.
void PageAnnonceState::Restore(const IniFile& file) {
    FichierAnnonce = settings::read(file, settings::AnnouncementFile);
    AnnonceOuverture = settings::read(file, settings::AnnouncementStart);
    AnnonceFermeture = settings::read(file, settings::AnnouncementStop);
    for (TAnnoncePrioritaire* announcement : {&current_, &previous_}) {
        announcement->ouverture = AnnonceOuverture;
        announcement->fermeture = AnnonceFermeture;
    }
    emit changed();
}

void PageAnnonceState::AnnonceOuvertureChange(const QByteArray& text) {
    AnnonceOuverture = text;
    current_.ouverture = text;
    Commandes_MemoChange();
}

void PageAnnonceState::AnnonceFermetureChange(const QByteArray& text) {
    AnnonceFermeture = text;
    current_.fermeture = text;
    Commandes_MemoChange();
}

void PageAnnonceState::FichierAnnonce_SourceClick(const std::optional<QByteArray>& chosen) {
    FichierAnnonce = chosen.value_or(QByteArray());
    emit changed();
    if (chosen) {
        if (platform::fileKind(FichierAnnonce) == platform::FileKind::Missing) {
            QCoreApplication::processEvents();
            if (dialogs_ && dialogs_->confirmCreation()) {
                try {
                    CreateAnnouncementFile(FichierAnnonce);
                } catch (const AppError&) {
                    dialogs_->reportCreationError();
                }
            }
        }
        QCoreApplication::processEvents();
    }
    if (state_.DesinstallationEnCours()) return;
    settings::write(settings_, settings::AnnouncementFile, FichierAnnonce);
    ActualiserAnnonce();
}

void PageAnnonceState::ActualiserAnnonce() {
    if (NotificationAnnonce.FileName() == FichierAnnonce) {
        NotificationAnnonceChanged();
        return;
    }
    NotificationAnnonce.Stop();
    NotificationAnnonce.setFileName(FichierAnnonce);
    try {
        NotificationAnnonceChanged();
    } catch (...) {
        NotificationAnnonce.Start();
        throw;
    }
    NotificationAnnonce.Start();
}

void PageAnnonceState::NotificationAnnonceChanged() {
    const AnnouncementFileRead reading = readAnnouncementFile(FichierAnnonce);
    if (reading.tooLarge) {
        refuseFile();
        return;
    }
    fileTooLarge_ = false;
    const TAnnoncePrioritaire& loaded = reading.announcement;
    current_.information = loaded.information;
    current_.prioritaire = loaded.prioritaire;
    Tracer("announcement read");
    // Whatever happens below, this evaluation is the one the next compares with.
    struct Remember {
        PageAnnonceState& a;
        ~Remember() {
            a.previous_ = a.current_;
            emit a.changed();
        }
    } remember{*this};

    const QByteArray name = titling_.CommandName();
    if (!port_.Connected() || name.isEmpty()) {
        SetLight(AnnonceLedGreen, false);
        SetLight(AnnonceLedRed, false);
    } else if (current_.information.isEmpty()) {
        if (!previous_.information.isEmpty()) EndAnnouncement(name);
    } else if (!textrules::equalNoCase(current_.information, previous_.information) ||
               prioritaire(current_) != prioritaire(previous_)) {
        Broadcast(name);
    }
}

// A file too large to be an announcement leaves everything as it was: what is on air stays on air.
void PageAnnonceState::refuseFile() {
    Tracer("announcement file refused: too large");
    if (fileTooLarge_) return;
    fileTooLarge_ = true;
    emit fileRefused(kFileTooLargeMessage + FichierAnnonce);
    emit changed();
}

// The announcement has just ended: the stop text of a priority one, then the song title again.
void PageAnnonceState::EndAnnouncement(const QByteArray& name) {
    // An empty text would blank what listeners read: it is not sent (as for titles).
    if (prioritaire(previous_) && !textrules::trimmed(previous_.fermeture).isEmpty())
        queue_.AjouterEnvoi(name + '=' + previous_.fermeture, AnswerTarget::None);
    SetLight(AnnonceLedGreen, false);
    SetLight(AnnonceLedRed, false);
    titling_.ActualiserTitrage();
}

// A new announcement, a changed text or a changed priority flag goes on air.
void PageAnnonceState::Broadcast(const QByteArray& name) {
    if (prioritaire(current_) && AnnonceLedRed.State() == lsOff) {
        if (!textrules::trimmed(previous_.ouverture).isEmpty())
            queue_.AjouterEnvoi(name + '=' + previous_.ouverture, AnswerTarget::None);
        SetLight(AnnonceLedRed, true);
    } else {
        SetLight(AnnonceLedRed, false);
    }
    const QByteArray normalise = titling_.Normalise(current_.information);
    queue_.AjouterEnvoi(name + '=' + normalise, AnswerTarget::None);
    for (const QByteArray& line : titling_.announcementLines(current_.information))
        queue_.AjouterEnvoi(line, AnswerTarget::None);
    SetLight(AnnonceLedGreen, true);
    if (state_.DesinstallationEnCours()) return;
    titling_.ShowSentTitle(normalise);
    if (!sendSettings_.responseWaitOff) queue_.AjouterEnvoi(name + '?', AnswerTarget::Com_PS);
}

void PageAnnonceState::Commandes_MemoChange() {
    if (deferredSave_) deferredSave_->Commandes_MemoChange();
}

void PageAnnonceState::SetLight(LinkIndicator& led, bool lit) {
    led.SetState(lit ? lsOn : lsOff);
}
