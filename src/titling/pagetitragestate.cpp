/*
 * Holds the titling page's state: the candidate title sources, the selected one, the command
 * template, prefix, options and encoder profile, each setter signalling only on a real change. A
 * TitleSource built for the selected address (HTTP, MPRIS or a watched file) supplies readings,
 * and each change runs NotificationODLChanged. That method normalises the title, shows it and
 * passes it to Send, which queues the encoder lines and an optional read-back. ActualiserTitrage
 * rebuilds the source only when its address or HTTP settings differ from those it was built with.
 * A password typed inside an address is moved to the credentials file.
 */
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
#include "titling/filetitlesource.h"
#include "titling/mpristitlesource.h"
#include "titling/normaliser.h"
#include "titling/title_file.h"
#include "titling/titlesourceaddress.h"
#include "titling/watch_options.h"

#include <algorithm>

namespace {

// Shown in italics when the source reports that no title exists.
const QByteArray kUndefined = captions::Undefined;

// Used only to order the list; AddSource tests equality byte for byte.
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
    // From here on titleSource_ is never null, which the destructor, sourceFailure and
    // ActualiserTitrage rely on, since they dereference it unchecked.
    armTitleSource();
    Scrute.setSousDossier(true);
    Scrute.setMaxPenetration(1);
    // Each file the scan finds is added to the source list through AddSource.
    connect(&Scrute, &TScruteDossier::OnFichier, this, &PageTitrageState::ScruteFichier);
}

PageTitrageState::~PageTitrageState() {
    // The source stops before the watcher, because a file source is handed NotificationODL.
    titleSource_->stop();
    NotificationODL.Stop();
}

namespace {

// The credentials file of the data folder; none before the folder is known (tests, an early start).
QByteArray credentialsPath(const ProgramState& state) {
    return state.DossierDonnees.isEmpty() ? QByteArray() : state.DossierDonnees + SourceCredentials::FileName;
}

} // namespace

// Returns the address without its password once the host, user and password are handed to the
// credentials store. An address with no password comes back unchanged. A failed store is only
// traced, so the password is lost after this run.
QByteArray PageTitrageState::keepPasswordApart(const QByteArray& source) {
    const AddressCredentials parts = addressCredentials(source);
    if (parts.password.isEmpty()) return source;
    credentials_.setPath(credentialsPath(state_));
    if (!credentials_.store(parts.host, parts.user, parts.password)) Tracer("source password kept for this run only");
    return parts.address;
}

// Example: with ["b", "D"], adding "c" is not found, upper_bound gives index 1 ("b" < "c" < "D"),
// the list becomes ["b", "c", "D"] and 1 is returned. Adding "B" also lands after "b", at index 1.
int PageTitrageState::AddSource(const QByteArray& typed) {
    const QByteArray path = keepPasswordApart(typed);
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
    // An out-of-range index, such as -1, selects the empty source.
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

QByteArray PageTitrageState::sourceFailure() const {
    return titleSource_->failure();
}

std::unique_ptr<TitleSource> PageTitrageState::makeTitleSource() {
    switch (titleSourceKind(source_)) {
    case TitleSourceKind::Http: {
        const AddressCredentials parts = addressCredentials(source_);
        credentials_.setPath(credentialsPath(state_));
        // The stored password is looked up only when the address names a user; source_ itself no
        // longer carries it.
        const QByteArray password = parts.user.isEmpty() ? QByteArray() : credentials_.password(parts.host, parts.user);
        return std::make_unique<HttpTitleSource>(source_, nowPlaying_, password);
    }
    case TitleSourceKind::Mpris:
        return std::make_unique<MprisTitleSource>(source_);
    case TitleSourceKind::File:
        break;
    }
    // The File kind and any kind the switch does not return from end here.
    return std::make_unique<FileTitleSource>(source_, NotificationODL);
}

// Replaces the source by one for source_, not started yet.
void PageTitrageState::armTitleSource() {
    if (titleSource_) titleSource_->stop();
    // Measured before the old source is replaced, so the failure it displayed can be cleared
    // below; the new source starts without one.
    const bool hadFailure = titleSource_ && !titleSource_->failure().isEmpty();
    titleSource_ = makeTitleSource();
    // The HTTP settings this source was built with, which ActualiserTitrage compares against.
    armedNowPlaying_ = nowPlaying_;
    connect(titleSource_.get(), &TitleSource::changed, this, [this] { guarded([this] { NotificationODLChanged(); }); });
    connect(titleSource_.get(), &TitleSource::failureChanged, this,
            [this](const QByteArray& failure, const QByteArray& journal) {
                emit sourceFailureChanged(failure);
                if (!journal.isEmpty())
                    emit sourceJournalLine("Source de titrage " + shownAddress(titleSource_->address()) + " : " +
                                           journal);
            });
    if (hadFailure) emit sourceFailureChanged({});
}

void PageTitrageState::setProfile(const EncoderProfile& profile) {
    if (profile == profile_) return;
    profile_ = profile;
    emit profileChanged(profile_);
}

// Tronquer is not part of the shaping; only Normalise applies it.
RadioTextShaping PageTitrageState::shaping() const {
    RadioTextShaping s;
    s.upperCase = options_.Majuscules;
    s.noAccents = options_.Accents;
    s.cleanUp = options_.Nettoyer;
    return s;
}

TitleLines PageTitrageState::currentTitleLines() const {
    // Built from the title of the last reading, not a fresh one.
    return composeTitleLines(CommandName(), Normalise(lastRawTitle_), prefix_, lastRawTitle_, shaping(), profile_);
}

QList<QByteArray> PageTitrageState::announcementLines(const QByteArray& information) const {
    return composeAnnouncementLines(prefix_, information, shaping(), profile_);
}

void PageTitrageState::ActualiserTitrage() {
    // Polling settings matter only to HTTP sources. Example: an HTTP source whose interval went
    // from 10 to 20 no longer matches armedNowPlaying_ and is rebuilt.
    const bool sameSettings = titleSourceKind(source_) != TitleSourceKind::Http || armedNowPlaying_ == nowPlaying_;
    if (titleSource_->address() == source_ && sameSettings) {
        NotificationODLChanged();
        return;
    }
    armTitleSource();
    // The new source is read once before it is started.
    NotificationODLChanged();
    titleSource_->start();
}

void PageTitrageState::NotificationODLChanged() {
    const TitleReading reading = titleSource_->read();
    Tracer("title read");
    const QByteArray normalise = Normalise(reading.title);
    // Kept raw for currentTitleLines and the trigger check.
    lastRawTitle_ = reading.title;
    if (reading.exists)
        showCurrentTitle({textrules::doubleAmpersands(normalise), LabelStyle::BoldItalic});
    else
        showCurrentTitle({kUndefined, LabelStyle::Italic});
    // A missing title is passed on only when the source asks for unknown titles to be sent.
    if (reading.exists || titleSource_->sendsUnknownTitle()) Send(reading.title, normalise);
}

// The sending steps: nothing at all unless the link is up, a command name is set and no announcement holds
// the encoder; a title at which the trigger text has just appeared may be withheld. An empty text is not
// sent (Com_Text says so), but the read-back still runs.
void PageTitrageState::Send(const QByteArray& rawTitle, const QByteArray& normalise) {
    const QByteArray name = CommandName();
    // The trigger event is checked only past this point, so it does not toggle while the link is
    // down or an announcement holds the encoder.
    if (!port_.Connected() || name.isEmpty() || (announcement_ && announcement_->AnnouncementActive())) return;
    // VerifierEvenement is true only on the call that switched the event on, so only that title is
    // withheld; later titles go out while the event stays active.
    if (event_ && event_->VerifierEvenement(rawTitle) && event_->WithholdTitle()) return;
    const TitleLines title = composeTitleLines(name, normalise, prefix_, rawTitle, shaping(), profile_);
    for (const QByteArray& line : title.lines)
        queue_.AjouterEnvoi(line, AnswerTarget::None);
    if (title.lines.isEmpty())
        emit comTextChanged({title.withheld, LabelStyle::Italic});
    else
        ShowSentTitle(normalise);
    // The read-back is queued even when no lines were sent, unless "Délai OFF" is set.
    if (!sendSettings_.responseWaitOff) queue_.AjouterEnvoi(name + '?', AnswerTarget::Com_PS);
}

void PageTitrageState::Com_CommandeChange() {
    // While loading or uninstalling, neither the settings are written nor is the source refreshed.
    if (state_.SavingHeld() || state_.DesinstallationEnCours()) return;
    settings::write(settings_, settings::CommandTemplate, command_);
    settings::write(settings_, settings::TitleSource, source_);
    // For other source kinds the stored polling values are left as they were.
    if (titleSourceKind(source_) == TitleSourceKind::Http) {
        settings::write(settings_, settings::PollInterval, nowPlaying_.intervalSeconds);
        settings::write(settings_, settings::SourceField, nowPlaying_.field);
        settings::write(settings_, settings::MountPoint, nowPlaying_.mount);
    }
    settings::write(settings_, settings::TitlePrefix, prefix_);
    // This order must match settings::TitleOptions, since both are walked by the same index.
    const bool options[] = {options_.Majuscules, options_.Accents, options_.Nettoyer, options_.Tronquer};
    for (size_t i = 0; i < settings::TitleOptions.size(); ++i)
        settings::write(settings_, settings::TitleOptions[i], options[i]);
    ActualiserTitrage();
}

void PageTitrageState::ScruteFichier(TScruteDossier*, const QByteArray& Nom) {
    AddSource(Nom);
}

void PageTitrageState::ScanSources(const QByteArray& applicationFolder) {
    // The folder name is appended directly to applicationFolder, with no separator added.
    const QByteArray folder = applicationFolder + "Ondaline";
    if (platform::fileKind(folder) != platform::FileKind::Folder) return;
    Scrute.setDossier(folder);
    Scrute.setFiltre("Ondaline.txt");
    Scrute.Execute();
}

void PageTitrageState::RestoreSource(const IniFile& file) {
    QByteArray source = settings::read(file, settings::TitleSource);
    nowPlaying_ = {settings::read(file, settings::PollInterval), settings::read(file, settings::SourceField),
                   settings::read(file, settings::MountPoint)};
    // First use: the host's own title file, when the scanner found it there.
    const QByteArray hostFile = Scrute.Dossier() + "/Ondaline.txt";
    // Only on first use (no stored source): if the scan ran on a folder F and listed
    // "F/Ondaline.txt", that file becomes the source.
    if (source.isEmpty() && !Scrute.Dossier().isEmpty() && sources_.contains(hostFile)) source = hostFile;
    // AddSource gives the index of the existing or newly inserted entry, which is then selected.
    if (!source.isEmpty()) SelectSource(AddSource(source));
}

void PageTitrageState::RestoreCommand(const IniFile& file) {
    setCommand(settings::read(file, settings::CommandTemplate));
}

void PageTitrageState::RestorePrefixAndOptions(const IniFile& file) {
    setPrefix(settings::read(file, settings::TitlePrefix));
    // Same field order as the options written by Com_CommandeChange.
    setOptions({settings::read(file, settings::UpperCase), settings::read(file, settings::NoAccents),
                settings::read(file, settings::CleanUp), settings::read(file, settings::Truncate)});
}

QByteArray PageTitrageState::Normalise(const QByteArray& text) const {
    // The prefix is prepended first, so it goes through the same case, accent, clean-up and
    // truncation options as the title.
    return NormaliserTitre(prefix_ + text, options_.Majuscules, options_.Accents, options_.Nettoyer, options_.Tronquer);
}

void PageTitrageState::ShowSentTitle(const QByteArray& normalise) {
    emit comTextChanged({textrules::doubleAmpersands(normalise), LabelStyle::BoldItalic});
}

void PageTitrageState::showCurrentTitle(const StyledCaption& title) {
    currentTitle_ = title;
    emit currentTitleChanged(currentTitle_);
}
