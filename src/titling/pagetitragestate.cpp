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
#include "titling/normaliser.h"
#include "titling/title_file.h"
#include "titling/watch_options.h"

#include <algorithm>

namespace {

const QByteArray kUndefined = captions::Undefined;

bool lessThan(const QByteArray& a, const QByteArray& b) {
    return textrules::compareNoCase(a, b) < 0;
}

} // namespace

PageTitrageState::PageTitrageState(const TCustomComPort& port, CommandSink& queue, const SendSettings& sendSettings,
                                   IniFile& settings, const ProgramState& state, QObject* parent)
    : QObject(parent), port_(port), queue_(queue), sendSettings_(sendSettings), settings_(settings), state_(state) {
    NotificationODL.setOptions(WindowWatchOptions);
    // A title folder that is missing or comes and goes (a network share, a host reinstalled) is waited for.
    NotificationODL.setRecovery(true);
    connect(&NotificationODL, &TFileNotification::OnChanged, this,
            [this](TFileNotification*) { guarded([this] { NotificationODLChanged(); }); });
    Scrute.setSousDossier(true);
    Scrute.setMaxPenetration(1);
    connect(&Scrute, &TScruteDossier::OnFichier, this, &PageTitrageState::ScruteFichier);
}

PageTitrageState::~PageTitrageState() {
    NotificationODL.Stop();
}

int PageTitrageState::AddSource(const QByteArray& path) {
    // Paths compare byte for byte: on this system two names that differ in letter case are two files.
    const auto found = std::find(sources_.cbegin(), sources_.cend(), path);
    if (found != sources_.cend()) return int(found - sources_.cbegin());
    const auto place = std::upper_bound(sources_.cbegin(), sources_.cend(), path, lessThan);
    const int index = int(place - sources_.cbegin());
    sources_.insert(index, path);
    emit sourcesChanged();
    return index;
}

void PageTitrageState::SelectSource(int index) {
    const QByteArray chosen = index >= 0 && index < sources_.size() ? sources_.at(index) : QByteArray();
    if (chosen == source_) return;
    source_ = chosen;
    emit sourcesChanged();
}

void PageTitrageState::setPrefix(const QByteArray& prefix) {
    if (prefix == prefix_) return;
    prefix_ = prefix;
    emit prefixChanged(prefix_);
}

void PageTitrageState::setOptions(const TitlingOptions& options) {
    if (options == options_) return;
    options_ = options;
    emit optionsChanged(options_);
}

void PageTitrageState::setCommand(const QByteArray& command) {
    if (command == command_) return;
    command_ = command;
    emit commandChanged(command_);
}

void PageTitrageState::ActualiserTitrage() {
    if (NotificationODL.FileName() == source_) {
        NotificationODLChanged();
        return;
    }
    NotificationODL.Stop();
    NotificationODL.setFileName(source_);
    NotificationODLChanged();
    NotificationODL.Start();
}

void PageTitrageState::NotificationODLChanged() {
    const TitleReading reading = ReadTitle(source_);
    Tracer("title read");
    const QByteArray normalise = Normalise(reading.title);
    if (reading.exists)
        showCurrentTitle({textrules::doubleAmpersands(normalise), LabelStyle::BoldItalic});
    else
        showCurrentTitle({kUndefined, LabelStyle::Italic});
    Send(reading.title, normalise);
}

// The sending steps: nothing at all unless the link is up, a command name is set and no announcement holds
// the encoder; a title at which the trigger text has just appeared may be withheld.
void PageTitrageState::Send(const QByteArray& rawTitle, const QByteArray& normalise) {
    const QByteArray name = CommandName();
    if (!port_.Connected() || name.isEmpty() || (announcement_ && announcement_->AnnouncementActive())) return;
    if (event_ && event_->VerifierEvenement(rawTitle) && event_->WithholdTitle()) return;
    queue_.AjouterEnvoi(name + '=' + normalise, AnswerTarget::None);
    ShowSentTitle(normalise);
    if (!sendSettings_.responseWaitOff) queue_.AjouterEnvoi(name + '?', AnswerTarget::Com_PS);
}

void PageTitrageState::Com_CommandeChange() {
    if (state_.SavingHeld() || state_.DesinstallationEnCours()) return;
    settings::write(settings_, settings::CommandTemplate, command_);
    settings::write(settings_, settings::TitleSource, source_);
    settings::write(settings_, settings::TitlePrefix, prefix_);
    const bool options[] = {options_.Majuscules, options_.Accents, options_.Nettoyer, options_.Tronquer};
    for (size_t i = 0; i < settings::TitleOptions.size(); ++i)
        settings::write(settings_, settings::TitleOptions[i], options[i]);
    ActualiserTitrage();
}

void PageTitrageState::ScruteFichier(TScruteDossier*, const QByteArray& Nom) {
    AddSource(Nom);
}

void PageTitrageState::ScanSources(const QByteArray& applicationFolder) {
    const QByteArray folder = applicationFolder + "Ondaline";
    if (platform::fileKind(folder) != platform::FileKind::Folder) return;
    Scrute.setDossier(folder);
    Scrute.setFiltre("Ondaline.txt");
    Scrute.Execute();
}

void PageTitrageState::RestoreSource(const IniFile& file) {
    QByteArray source = settings::read(file, settings::TitleSource);
    // First use: the host's own title file, when the scanner found it there.
    const QByteArray hostFile = Scrute.Dossier() + "/Ondaline.txt";
    if (source.isEmpty() && !Scrute.Dossier().isEmpty() && sources_.contains(hostFile)) source = hostFile;
    if (!source.isEmpty()) SelectSource(AddSource(source));
}

void PageTitrageState::RestoreCommand(const IniFile& file) {
    setCommand(settings::read(file, settings::CommandTemplate));
}

void PageTitrageState::RestorePrefixAndOptions(const IniFile& file) {
    setPrefix(settings::read(file, settings::TitlePrefix));
    setOptions({settings::read(file, settings::UpperCase), settings::read(file, settings::NoAccents),
                settings::read(file, settings::CleanUp), settings::read(file, settings::Truncate)});
}

QByteArray PageTitrageState::Normalise(const QByteArray& text) const {
    return NormaliserTitre(prefix_ + text, options_.Majuscules, options_.Accents, options_.Nettoyer, options_.Tronquer);
}

void PageTitrageState::ShowSentTitle(const QByteArray& normalise) {
    emit comTextChanged({textrules::doubleAmpersands(normalise), LabelStyle::BoldItalic});
}

void PageTitrageState::showCurrentTitle(const StyledCaption& title) {
    currentTitle_ = title;
    emit currentTitleChanged(currentTitle_);
}
