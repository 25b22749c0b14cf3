#include "app/stationengine.h"

#include "core/apperror.h"
#include "core/settings_table.h"
#include "core/trace.h"
#include "serial/builtinencoder.h"
#include "serial/encoderprofile.h"
#include "serial/journal_line.h"
#include "serial/stored_line_settings.h"

#include <QDateTime>

#include <algorithm>

StoredPortSettings StoredPortSettings::Read(const IniFile& file) {
    StoredPortSettings stored;
    stored.values.append(settings::read(file, settings::PortName));
    for (const auto& line : StoredLineSettings)
        stored.values.append(settings::read(file, line.first));
    stored.values.append(settings::read(file, settings::PortOpen) ? "1" : "0");
    return stored;
}

StationEngine::StationEngine(QObject* parent)
    : QObject(parent), Settings(QByteArray()), FileEnvoi(ComPort1, State, CurrentSendSettings),
      Supervisor(ComPort1, State), Titling(ComPort1, FileEnvoi, CurrentSendSettings, Settings, State),
      Event(Settings, FileEnvoi, State), Batch(ComPort1, FileEnvoi),
      Announcement(ComPort1, Titling, FileEnvoi, CurrentSendSettings, Settings, State),
      Port(ComPort1, State, Supervisor, Settings, {FileEnvoi, Titling, *this}) {
    // The same port values as the window's: parity checked, no event watching.
    ComPort1.Parity().SetCheck(true);
    ComPort1.SetEvents(TComEvents());
    portRetry_.setInterval(PortRetryMs);
    connect(&portRetry_, &QTimer::timeout, this, [this] { RetryPort(); });
    Bind();
}

StationEngine::~StationEngine() {
    portRetry_.stop();
    FileEnvoi.clear();
    FileEnvoi.setObserver(nullptr);
    FileEnvoi.setSink(nullptr);
    setApplicationErrorHandler({});
}

void StationEngine::Bind() {
    connect(&Port, &PageParametrageState::changed, this, [this] { CurrentSendSettings = Port.CurrentSendSettings(); });
    FileEnvoi.setSink(this);
    FileEnvoi.setObserver(this);
    Supervisor.BindJournal(Journal);
    Event.setPortSwitch(Port);
    // The command template belongs to the title flow; the port's status query and probe use its name.
    connect(&Titling, &PageTitrageState::commandChanged, this,
            [this](const QByteArray& command) { Port.Com_Commande = command; });
    Titling.setTriggerEvent(Event);
    Titling.setAnnouncement(Announcement);
    // The encoder profile's character set and line end apply to every line the queue sends.
    connect(&Titling, &PageTitrageState::profileChanged, this,
            [this](const EncoderProfile& profile) { FileEnvoi.setLineFormat(profile.format); });
    connect(&Titling, &PageTitrageState::sourceJournalLine, this, [this](const QByteArray& line) { journal(line); });
    connect(&Announcement, &PageAnnonceState::fileRefused, this, [this](const QByteArray& line) { journal(line); });
    connect(&Supervisor, &LinkSupervisor::statusChanged, this, &StationEngine::linkChanged);
    connect(&Supervisor, &LinkSupervisor::linkError, this, &StationEngine::errorReported);
}

void StationEngine::journal(const QByteArray& line) {
    Journal.Add(EventLine(QDateTime::currentDateTime(), line, Supervisor.UsesSimulator()));
}

void StationEngine::Start(const QByteArray& settingsPath, const QByteArray& journalFolder) {
    setApplicationErrorHandler([this](const AppError& error) { ReportError(error); });
    State.DossierDonnees = journalFolder;
    Journal.Open(journalFolder);
    Settings = IniFile(settingsPath);
    Settings.Seal();
    Announcement.Reset();
    FileEnvoi.clear();
    storedPort_ = StoredPortSettings::Read(Settings);
    guarded([this] { RestoreStoredSettings(PortRestore::ByThePortPage); });
    guarded([this] { Titling.ActualiserTitrage(); });
    guarded([this] { Port.Com_LedChange(); });
    OpenStoredPort();
    guarded([this] { Announcement.ActualiserAnnonce(); });
    // Applies the response-wait switch and queues the first read-back; its save is dropped (sealed file).
    guarded([this] { Port.Com_Delai_DesactiverClick(); });
    State.DemarrageEnCours = false;
    Tracer("engine started");
}

// The window's restore without its geometry and pages: the title source, then under ChargementEnCours the
// command lists, trigger text, template, the port's settings (by the port page at start), announcement,
// prefix and options.
void StationEngine::RestoreStoredSettings(PortRestore port) {
    Titling.RestoreSource(Settings);
    const LoadingMark loading(State);
    Batch.Restore(Settings);
    Event.RestoreLists(Settings);
    Event.RestoreTrigger(Settings);
    Titling.RestoreCommand(Settings);
    if (port == PortRestore::ByThePortPage) {
        Port.RestoreSettings();
        KeepStoredPort();
    } else {
        RestoreSendSettings();
        if (port == PortRestore::LineSettings) ApplyStoredLineSettings();
    }
    Announcement.Restore(Settings);
    Titling.RestorePrefixAndOptions(Settings);
    Titling.setProfile(readEncoderProfile(Settings));
}

// The port page's spinners and switch, as its restore reads them.
void StationEngine::RestoreSendSettings() {
    Port.Com_Retard_Position = std::clamp(settings::read(Settings, settings::SendDelay),
                                          PageParametrageState::SendDelayMin, PageParametrageState::SendDelayMax);
    Port.Com_Delai_Position =
        std::clamp(settings::read(Settings, settings::ResponseTimeout), PageParametrageState::ResponseTimeoutMin,
                   PageParametrageState::ResponseTimeoutMax);
    Port.Com_Delai_Desactiver = settings::read(Settings, settings::ResponseWaitOff);
}

// The stored line settings onto the closed port. The port page's restore runs once only: it trims its speed
// list, and its fallback to the first listed device must never reach an open port.
void StationEngine::ApplyStoredLineSettings() {
    for (const auto& [key, property] : StoredLineSettings) {
        TComSelect value;
        value.Store(property, settings::read(Settings, key));
        value.ApplyTo(property, ComPort1, {});
    }
    KeepStoredPort();
}

// The port list offers only the devices present now, and falls back to its first entry: a service keeps the
// stored device whether it is there yet or not, and waits for it.
void StationEngine::KeepStoredPort() {
    const QByteArray stored = settings::read(Settings, settings::PortName);
    if (!BuiltInEncoder::IsEntry(stored)) ComPort1.SetPort(stored);
}

void StationEngine::OpenStoredPort() {
    if (!settings::read(Settings, settings::PortOpen)) return;
    try {
        ComPort1.SetConnected(true);
    } catch (const AppError& error) {
        // A device not there yet (an adapter plugged in later, an encoder powered on after the box) is waited
        // for: the error is told once, then the port is tried again quietly.
        ReportError(error);
        portRetry_.start();
        emit linkChanged();
    }
}

void StationEngine::RetryPort() {
    try {
        ComPort1.Open();
    } catch (const AppError&) {
        return;
    }
    portRetry_.stop();
    emit linkChanged();
}

void StationEngine::Reload() {
    Settings = IniFile(Settings.Path());
    Settings.Seal();
    // The file is read anew at each read: what the port was opened with is the copy kept at the last reading.
    const StoredPortSettings stored = StoredPortSettings::Read(Settings);
    const bool portChanged = !(stored == storedPort_);
    storedPort_ = stored;
    if (portChanged) {
        portRetry_.stop();
        Supervisor.StopReconnection();
        guarded([this] { ComPort1.SetConnected(false); });
    }
    guarded([this, portChanged] {
        RestoreStoredSettings(portChanged ? PortRestore::LineSettings : PortRestore::SendSettingsOnly);
    });
    guarded([this] { Titling.ActualiserTitrage(); });
    if (portChanged) OpenStoredPort();
    guarded([this] { Announcement.ActualiserAnnonce(); });
    guarded([this] { Port.Com_Delai_DesactiverClick(); });
    emit linkChanged();
    Tracer(portChanged ? "settings reloaded, port reopened" : "settings reloaded");
}

void StationEngine::ResendTitle() {
    guarded([this] { Titling.NotificationODLChanged(); });
}

void StationEngine::ReportError(const AppError& error) {
    Tracer("error " + error.Message());
    reportingError_ = true;
    if (error.IsSerialPortError())
        Port.ShowError(error); // journalled by the supervisor
    else
        journal(error.Message());
    reportingError_ = false;
    emit errorReported(error.Message());
}

void StationEngine::Close() {
    portRetry_.stop();
    FileEnvoi.clear();
    Journal.Close();
}

QByteArray StationEngine::StreamName() const {
    return settings::read(Settings, settings::StreamName);
}

void StationEngine::showInLabel(AnswerTarget label, const QByteArray& caption) {
    Port.showInLabel(label, caption);
}

void StationEngine::showInEditBox(AnswerTarget box, const QByteArray& text) {
    Port.showInEditBox(box, text);
}

void StationEngine::ExchangeDone(const ExchangeResult& exchange, const QByteArray& error) {
    Supervisor.ExchangeDone(exchange, error);
}
