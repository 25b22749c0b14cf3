#include "titling/pagetitragestate.h"

#include "core/apperror.h"
#include "core/captions.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "platform/text_file.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "titling/title_file.h"
#include "titling/normaliser.h"
#include "titling/watch_options.h"

#include <algorithm>

namespace {

const QByteArray kIndefini = captions::Undefined;

bool moinsQue(const QByteArray& a, const QByteArray& b) {
    return texte::compareNoCase(a, b) < 0;
}

} // namespace

TTitrage::TTitrage(const TCustomComPort& port, CommandSink& file, const SendSettings& envoi, FichierIni& reglages,
                   const ProgramState& state, QObject* parent)
    : QObject(parent), port_(port), file_(file), envoi_(envoi), reglages_(reglages), state_(state) {
    NotificationODL.setOptions(OptionsSurveillanceFenetre);
    // A title folder that is missing or comes and goes (a network share, a host reinstalled) is waited for.
    NotificationODL.setRetablissement(true);
    connect(&NotificationODL, &TFileNotification::OnChanged, this,
            [this](TFileNotification*) { guarded([this] { NotificationODLChanged(); }); });
    Scrute.setSousDossier(true);
    Scrute.setMaxPenetration(1);
    connect(&Scrute, &TScruteDossier::OnFichier, this, &TTitrage::ScruteFichier);
}

TTitrage::~TTitrage() {
    NotificationODL.Stop();
}

int TTitrage::AjouterSource(const QByteArray& chemin) {
    // Paths compare byte for byte: on this system two names that differ in letter case are two files.
    const auto trouve = std::find(sources_.cbegin(), sources_.cend(), chemin);
    if (trouve != sources_.cend()) return int(trouve - sources_.cbegin());
    const auto place = std::upper_bound(sources_.cbegin(), sources_.cend(), chemin, moinsQue);
    const int index = int(place - sources_.cbegin());
    sources_.insert(index, chemin);
    emit sourcesChanged();
    return index;
}

void TTitrage::SelectionnerSource(int index) {
    const QByteArray choisie = index >= 0 && index < sources_.size() ? sources_.at(index) : QByteArray();
    if (choisie == source_) return;
    source_ = choisie;
    emit sourcesChanged();
}

void TTitrage::setPrefixe(const QByteArray& prefixe) {
    if (prefixe == prefixe_) return;
    prefixe_ = prefixe;
    emit prefixeChanged(prefixe_);
}

void TTitrage::setOptions(const OptionsTitrage& options) {
    if (options == options_) return;
    options_ = options;
    emit optionsChanged(options_);
}

void TTitrage::setCommande(const QByteArray& commande) {
    if (commande == commande_) return;
    commande_ = commande;
    emit commandeChanged(commande_);
}

void TTitrage::ActualiserTitrage() {
    if (NotificationODL.FileName() == source_) {
        NotificationODLChanged();
        return;
    }
    NotificationODL.Stop();
    NotificationODL.setFileName(source_);
    NotificationODLChanged();
    NotificationODL.Start();
}

void TTitrage::NotificationODLChanged() {
    const LectureTitre lecture = LireTitre(source_);
    Tracer("title read");
    const QByteArray normalise = Normaliser(lecture.titre);
    if (lecture.existe)
        montrerTitreCourant({texte::doubleAmpersands(normalise), LabelStyle::BoldItalic});
    else
        montrerTitreCourant({kIndefini, LabelStyle::Italic});
    Envoyer(lecture.titre, normalise);
}

// The sending steps: nothing at all unless the link is up, a command name is set and no announcement holds
// the encoder; a title at which the trigger text has just appeared may be withheld.
void TTitrage::Envoyer(const QByteArray& titreBrut, const QByteArray& normalise) {
    const QByteArray nom = NomCommande();
    if (!port_.Connected() || nom.isEmpty() || (annonce_ && annonce_->AnnonceActive())) return;
    if (evenement_ && evenement_->VerifierEvenement(titreBrut) && evenement_->PasTitrer()) return;
    file_.AjouterEnvoi(nom + '=' + normalise, AnswerTarget::None);
    MontrerTitreTransmis(normalise);
    if (!envoi_.responseWaitOff) file_.AjouterEnvoi(nom + '?', AnswerTarget::Com_PS);
}

void TTitrage::Com_CommandeChange() {
    if (ChargementEnCours() || state_.DesinstallationEnCours()) return;
    settings::write(reglages_, settings::CommandTemplate, commande_);
    settings::write(reglages_, settings::TitleSource, source_);
    settings::write(reglages_, settings::TitlePrefix, prefixe_);
    const bool options[] = {options_.Majuscules, options_.Accents, options_.Nettoyer, options_.Tronquer};
    for (size_t i = 0; i < settings::TitleOptions.size(); ++i)
        settings::write(reglages_, settings::TitleOptions[i], options[i]);
    ActualiserTitrage();
}

void TTitrage::ScruteFichier(TScruteDossier*, const QByteArray& Nom) {
    AjouterSource(Nom);
}

void TTitrage::ScruterSources(const QByteArray& dossierApplication) {
    const QByteArray dossier = dossierApplication + "Ondaline";
    if (platform::fileKind(dossier) != platform::FileKind::Folder) return;
    Scrute.setDossier(dossier);
    Scrute.setFiltre("Ondaline.txt");
    Scrute.Execute();
}

void TTitrage::RestaurerSource(const FichierIni& fichier) {
    const QByteArray source = settings::read(fichier, settings::TitleSource);
    if (!source.isEmpty()) SelectionnerSource(AjouterSource(source));
}

void TTitrage::RestaurerCommande(const FichierIni& fichier) {
    setCommande(settings::read(fichier, settings::CommandTemplate));
}

void TTitrage::RestaurerPrefixeEtOptions(const FichierIni& fichier) {
    setPrefixe(settings::read(fichier, settings::TitlePrefix));
    setOptions({settings::read(fichier, settings::UpperCase), settings::read(fichier, settings::NoAccents),
                settings::read(fichier, settings::CleanUp), settings::read(fichier, settings::Truncate)});
}

QByteArray TTitrage::Normaliser(const QByteArray& texte) const {
    return NormaliserTitre(prefixe_ + texte, options_.Majuscules, options_.Accents, options_.Nettoyer,
                           options_.Tronquer);
}

void TTitrage::MontrerTitreTransmis(const QByteArray& normalise) {
    emit comTextChanged({texte::doubleAmpersands(normalise), LabelStyle::BoldItalic});
}

void TTitrage::montrerTitreCourant(const Libelle& titre) {
    titreCourant_ = titre;
    emit titreCourantChanged(titreCourant_);
}
