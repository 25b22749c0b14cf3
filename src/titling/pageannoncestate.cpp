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
#include "titling/watch_options.h"
#include "titling/pagetitragestate.h"

#include <QCoreApplication>

namespace {

bool prioritaire(const TAnnoncePrioritaire& annonce) {
    return annonce.prioritaire != 0;
}

} // namespace

TAnnonce::TAnnonce(const TCustomComPort& port, TTitrage& titrage, CommandSink& file, const SendSettings& envoi,
                   FichierIni& reglages, const ProgramState& state, QObject* parent)
    : QObject(parent), port_(port), titrage_(titrage), file_(file), envoi_(envoi), reglages_(reglages),
      state_(state) {
    AnnonceLedGreen.Kind = lkGreenLight;
    AnnonceLedRed.Kind = lkRedLight;
    for (LinkIndicator* led : {&AnnonceLedGreen, &AnnonceLedRed})
        connect(led, &LinkIndicator::stateChanged, this, &TAnnonce::changed);
    NotificationAnnonce.setOptions(OptionsSurveillanceFenetre);
    // An announcement folder that is missing or comes and goes is waited for, like the title folder.
    NotificationAnnonce.setRetablissement(true);
    connect(&NotificationAnnonce, &TFileNotification::OnChanged, this,
            [this](TFileNotification*) { guarded([this] { NotificationAnnonceChanged(); }); });
}

TAnnonce::~TAnnonce() {
    NotificationAnnonce.Stop();
}

void TAnnonce::Reinitialiser() {
    courante_ = {};
    precedente_ = {};
}

// The stored start and stop texts go into both records: the first evaluation of the run takes them from the
// previous record, which would otherwise send empty texts for an announcement already in the file.
void TAnnonce::Restaurer(const FichierIni& fichier) {
    FichierAnnonce = settings::read(fichier, settings::AnnouncementFile);
    AnnonceOuverture = settings::read(fichier, settings::AnnouncementStart);
    AnnonceFermeture = settings::read(fichier, settings::AnnouncementStop);
    for (TAnnoncePrioritaire* annonce : {&courante_, &precedente_}) {
        annonce->ouverture = AnnonceOuverture;
        annonce->fermeture = AnnonceFermeture;
    }
    emit changed();
}

void TAnnonce::AnnonceOuvertureChange(const QByteArray& texte) {
    AnnonceOuverture = texte;
    courante_.ouverture = texte;
    Commandes_MemoChange();
}

void TAnnonce::AnnonceFermetureChange(const QByteArray& texte) {
    AnnonceFermeture = texte;
    courante_.fermeture = texte;
    Commandes_MemoChange();
}

void TAnnonce::FichierAnnonce_SourceClick(const std::optional<QByteArray>& choisi) {
    FichierAnnonce = choisi.value_or(QByteArray());
    emit changed();
    if (choisi) {
        if (platform::fileKind(FichierAnnonce) == platform::FileKind::Missing) {
            QCoreApplication::processEvents();
            if (dialogs_ && dialogs_->confirmCreation()) {
                try {
                    CreerFichierAnnonce(FichierAnnonce);
                } catch (const AppError&) {
                    dialogs_->reportCreationError();
                }
            }
        }
        QCoreApplication::processEvents();
    }
    if (state_.DesinstallationEnCours()) return;
    settings::write(reglages_, settings::AnnouncementFile, FichierAnnonce);
    ActualiserAnnonce();
}

void TAnnonce::ActualiserAnnonce() {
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

void TAnnonce::NotificationAnnonceChanged() {
    const TAnnoncePrioritaire lue = LireFichierAnnonce(FichierAnnonce);
    courante_.information = lue.information;
    courante_.prioritaire = lue.prioritaire;
    Tracer("announcement read");
    // Whatever happens below, this evaluation is the one the next compares with.
    struct Memoriser {
        TAnnonce& a;
        ~Memoriser() {
            a.precedente_ = a.courante_;
            emit a.changed();
        }
    } memoriser{*this};

    const QByteArray nom = titrage_.NomCommande();
    if (!port_.Connected() || nom.isEmpty()) {
        Allumer(AnnonceLedGreen, false);
        Allumer(AnnonceLedRed, false);
    } else if (courante_.information.isEmpty()) {
        if (!precedente_.information.isEmpty()) Terminer(nom);
    } else if (!texte::equalNoCase(courante_.information, precedente_.information) ||
               prioritaire(courante_) != prioritaire(precedente_)) {
        Diffuser(nom);
    }
}

// The announcement has just ended: the stop text of a priority one, then the song title again.
void TAnnonce::Terminer(const QByteArray& nom) {
    if (prioritaire(precedente_)) file_.AjouterEnvoi(nom + '=' + precedente_.fermeture, AnswerTarget::None);
    Allumer(AnnonceLedGreen, false);
    Allumer(AnnonceLedRed, false);
    titrage_.ActualiserTitrage();
}

// A new announcement, a changed text or a changed priority flag goes on air.
void TAnnonce::Diffuser(const QByteArray& nom) {
    if (prioritaire(courante_) && AnnonceLedRed.State() == lsOff) {
        file_.AjouterEnvoi(nom + '=' + precedente_.ouverture, AnswerTarget::None);
        Allumer(AnnonceLedRed, true);
    } else {
        Allumer(AnnonceLedRed, false);
    }
    const QByteArray normalise = titrage_.Normaliser(courante_.information);
    file_.AjouterEnvoi(nom + '=' + normalise, AnswerTarget::None);
    Allumer(AnnonceLedGreen, true);
    if (state_.DesinstallationEnCours()) return;
    titrage_.MontrerTitreTransmis(normalise);
    if (!envoi_.responseWaitOff) file_.AjouterEnvoi(nom + '?', AnswerTarget::Com_PS);
}

void TAnnonce::Commandes_MemoChange() {
    if (enregistrement_) enregistrement_->Commandes_MemoChange();
}

void TAnnonce::Allumer(LinkIndicator& led, bool allume) {
    led.SetState(allume ? lsOn : lsOff);
}
