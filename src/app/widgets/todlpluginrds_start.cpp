// The main window's start sequence, step by step in its order, each step a function named after what it does.

#include "app/widgets/todlpluginrds.h"

#include "app/dossier_donnees.h"
#include "app/installation.h"
#include "app/registration.h"
#include "app/sessionautostart.h"
#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "core/utilities.h"
#include "serial/pageparametragestate.h"
#include "ui/titre_programme.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

namespace {

QList<bool> visibleTabs(const QTabWidget* classeur) {
    QList<bool> visible;
    for (int i = 0; i < classeur->count(); ++i)
        visible.append(classeur->isTabVisible(i));
    return visible;
}

} // namespace

void TODLPluginRDS::FormCreate() {
    StartSequence sequence = StartSteps();
    Start(sequence);
}

StartSequence TODLPluginRDS::StartSteps() {
    StartSequence s;
    s.Add("caption", [this] { TitleStep(); });
    s.Add("about page", [this] { FillAPropos(); });
    s.Add("error handler", [this] { InstallErrorHandler(); });
    s.Add("data folder", [this] { IgnoringErrors([this] { PrepareData(); }); });
    s.Add("title files", [this] { ScanTitleSources(); });
    s.Add("announcement and queue", [this] { ResetAnnouncementAndQueue(); });
    s.Add("first pages", [this] { FirstPages(); });
    s.Add("drawn tabs", [this] { DrawTabs(); });
    s.Add("registration", [this] { IgnoringErrors([this] { RegisterInstallation(); }); });
    // Before the port opens: nothing of this is on the way of the first title.
    s.Add("session start", [this] { IgnoringErrors([this] { ApplySessionStart(); }); });
    s.Add("settings", [this] { RestoreSettings(); });
    s.Add("status server", [this] { StartStatusServer(); });
    s.Add("title flow", [this] { ActualiserTitrage(); });
    s.Add("link status", [this] { RefreshLinkState(); });
    s.Add("port state", [this] { ApplyPortState(); });
    s.Add("announcement", [this] { ActualiserAnnonce(); });
    // The settings file is opened and closed around each read: there is nothing left to close here.
    s.Add("response wait switch", [this] { ApplyResponseWaitOff(); });
    s.Add("end of start", [this] { State.DemarrageEnCours = false; });
    return s;
}

void TODLPluginRDS::Start(StartSequence& sequence) {
    // Every step runs whatever an earlier one met: the first failing one is only noted.
    if (!sequence.Run()) Tracer("start step failed: " + sequence.StoppedStep());
    Tracer("start sequence done");
    // The program always starts with its window shown, even when a step failed; started by the session,
    // it stays in the tray when there is one to be brought back from.
    if (startedBySession() && zone_ && zone_->Available()) {
        Tracer("started hidden in the tray");
        return;
    }
    show();
}

bool TODLPluginRDS::startedBySession() const {
    return textrules::equalNoCase(firstArgument_, SessionAutostart::StartArgument);
}

// The autostart entry follows the option at every start: a copy moved or an entry removed by hand is put
// right. An entry that cannot be written leaves the option as it is, with a line in the trace.
void TODLPluginRDS::ApplySessionStart() {
    const bool enabled = settings::read(Settings, settings::SessionStart);
    pageIntitule->sessionStartBox->setChecked(enabled);
    const SessionAutostart autostart(Installation::Describe(ExecutablePath(), State.DossierDonnees));
    Tracer(autostart.apply(enabled) ? (enabled ? "autostart entry written" : "no autostart entry")
                                    : "autostart entry not updated");
}

void TODLPluginRDS::SessionStartClicked(bool enabled) {
    settings::write(Settings, settings::SessionStart, enabled);
    ApplySessionStart();
}

void TODLPluginRDS::TitleStep() {
    State.ApplicationTitle = TitreProgramme(true);
    setWindowTitle(cp1252::toUnicode(State.ApplicationTitle));
}

// The window font's face and size and the program's own path and title.
void TODLPluginRDS::FillAPropos() {
    aPropos->Fill(cp1252::fromUnicode(font().family()), font().pixelSize(), ExecutablePath(), TitreProgramme(true));
}

void TODLPluginRDS::InstallErrorHandler() {
    setApplicationErrorHandler([this](const AppError& error) { ApplicationException(error); });
}

void TODLPluginRDS::PrepareData() {
    const QByteArray executable = ExecutablePath();
    State.DossierDonnees = PrepareDataFolder(State.DossierDonnees, FolderOf(executable));
    Settings = IniFile(SettingsPath(State.DossierDonnees, executable));
    Journal.Open(State.DossierDonnees);
}

// The folder scanner lists the host's title files found under the application-data folder.
void TODLPluginRDS::ScanTitleSources() {
    Titling.ScanSources(DossierSpecial(FolderApplicationData));
}

void TODLPluginRDS::ResetAnnouncementAndQueue() {
    Announcement.Reset();
    FileEnvoi.clear();
}

// Qt paints every widget double-buffered already.
void TODLPluginRDS::FirstPages() {
    SelectPage(Classeur, 0);
    SelectPage(ClasseurRDS, 0);
}

void TODLPluginRDS::DrawTabs() {
    Classeur->drawnTabBar()->setOwnerDrawn(true);
    ClasseurRDS->drawnTabBar()->setOwnerDrawn(true);
}

// "/n": launchers and the installed-programs record. Write errors are ignored; launchers refused for the
// program's path are reported in the window's error area, without stopping the start.
void TODLPluginRDS::RegisterInstallation() {
    if (!textrules::equalNoCase(firstArgument_, "/n")) return;
    const QByteArray refusal = ::RegisterInstallation(Installation::Describe(ExecutablePath(), State.DossierDonnees));
    if (!refusal.isEmpty()) reportError(refusal);
    Tracer("registered");
}

void TODLPluginRDS::RestoreSettings() {
    RestoreSettings([this] { RestoreControlSettings(); });
}

void TODLPluginRDS::RestoreSettings(const std::function<void()>& controls) {
    RestoreGeometryAndPages();
    RestoreTitleSource();
    const LoadingMark loading(State);
    controls();
}

void TODLPluginRDS::RestoreGeometryAndPages() {
    const QRect geometry =
        RestoreGeometry(Settings, QGuiApplication::primaryScreen()->size(), size(), {minimumSize(), maximumSize()});
    resize(geometry.size());
    move(geometry.topLeft());
    SelectPage(Classeur, RestoreTab(Settings, visibleTabs(Classeur)));
    SelectPage(ClasseurRDS, RestoreRdsTab(Settings, visibleTabs(ClasseurRDS)));
}

// "Titrage" "Source": added to the title-source list and selected.
void TODLPluginRDS::RestoreTitleSource() {
    Titling.RestoreSource(Settings);
}

// With each page, in this order: stream name; batch, opening and closing commands; trigger text and the
// "do not send titles" option; command template; the port settings (after removing "Custom" from the speed
// list), delay, response time-out and its switch; announcement file and commands; title prefix and options.
void TODLPluginRDS::RestoreControlSettings() {
    RestoreStreamName();
    RestoreCommandLists();
    Titling.RestoreCommand(Settings);
    pageParametrageState->RestoreSettings();
    Announcement.Restore(Settings);
    Titling.RestorePrefixAndOptions(Settings);
    Encoder.restore(Settings);
}

// Putting the name into its box runs the box's change handler, which names the window.
void TODLPluginRDS::RestoreStreamName() {
    const QByteArray name = settings::read(Settings, settings::StreamName);
    // The box announces changes only; the name must be applied even when it is the box's text already.
    const bool sameText = pageIntitule->StreamName() == name;
    pageIntitule->SetStreamName(name);
    if (sameText) Options_NomFluxChange();
}

void TODLPluginRDS::RefreshLinkState() {
    pageParametrageState->Com_LedChange();
}

// Opens the serial port when it was open at the last run.
void TODLPluginRDS::ApplyPortState() {
    pageParametrageState->ApplyPortState();
}

// Arms NotificationAnnonce on the announcement file and evaluates it once.
void TODLPluginRDS::ActualiserAnnonce() {
    Announcement.ActualiserAnnonce();
}

// Applies the response-wait switch to the port page; this also saves the port settings.
void TODLPluginRDS::ApplyResponseWaitOff() {
    pageParametrageState->Com_Delai_DesactiverClick();
}
