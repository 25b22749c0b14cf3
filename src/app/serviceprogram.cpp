/*
 * Runs the engine with no display. The constructor sends the engine's journal to the system
 * journal, feeds the status model from the engine and retells the status on each change. Start
 * starts the engine, then the status server, then reports readiness, the first status and the
 * watchdog. Reload checks the file before the engine reads it again, and Stop takes things down in
 * the opposite order before leaving the event loop.
 */
#include "app/serviceprogram.h"

#include "app/settingscheck.h"
#include "app/statusfeed.h"
#include "core/cp1252.h"
#include "platform/servicemanager.h"

#include <QCoreApplication>

void logMessage(systemlog::Priority priority, const QByteArray& message) {
    systemlog::Write(priority, cp1252::toUnicode(message));
}

ServiceProgram::ServiceProgram(QByteArray settingsPath, QByteArray stateFolder, QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)), stateFolder_(std::move(stateFolder)),
      status_([this] { engine_.ResendTitle(); }) {
    BindLog();
    FeedStatus(engine_, status_.Status);
    connect(&status_.Status, &ServiceStatus::changed, this, [this] { TellStatus(); });
}

ServiceProgram::~ServiceProgram() = default;

// Every journal line goes to the system journal; the lines of an error at the error priority.
void ServiceProgram::BindLog() {
    connect(&engine_.Journal, &ExchangeJournal::Added, this, [this](const QString& line) {
        // While the engine reports an error, every line goes at error priority; otherwise the
        // priority comes from the line's own text.
        systemlog::Write(engine_.ReportingError() ? systemlog::Error : systemlog::OfJournalLine(line), line);
    });
    connect(&engine_.Journal, &ExchangeJournal::Stopped, this,
            [](const QByteArray& message) { logMessage(systemlog::Error, message); });
}

void ServiceProgram::Start() {
    logMessage(systemlog::Info, "D\xE9marrage avec " + settingsPath_ + ", journal dans " + stateFolder_);
    engine_.Start(settingsPath_, stateFolder_);
    StartStatusServer();
    platform::notifyReady();
    TellStatus();
    StartWatchdog();
}

// The encoder is fed whatever the server does: the status is a convenience, the air is not.
void ServiceProgram::StartStatusServer() {
    const StationStatus::Outcome outcome = status_.StartServer(engine_.Settings);
    if (!outcome.message.isEmpty()) logMessage(outcome.failed ? systemlog::Error : systemlog::Notice, outcome.message);
}

void ServiceProgram::Reload() {
    const SettingsProblems problems = CheckSettingsFile(settingsPath_);
    if (!problems.ok()) {
        for (const QByteArray& error : problems.errors)
            logMessage(systemlog::Error, error);
        logMessage(systemlog::Error, "Param\xE8tres non relus : les pr\xE9"
                                     "c\xE9"
                                     "dents restent en vigueur");
        return;
    }
    logMessage(systemlog::Notice, "Relecture des param\xE8tres de " + settingsPath_);
    engine_.Reload();
    // The server is started again only when its own settings changed, so a reload of other
    // settings leaves it running as it is.
    if (status_.ServerSettingsChanged(engine_.Settings)) StartStatusServer();
}

void ServiceProgram::Stop() {
    platform::notifyStopping();
    logMessage(systemlog::Notice, "Arr\xEAt");
    // The watchdog goes first so that no keepalive is sent during the close; the event loop is
    // left last.
    watchdog_.stop();
    status_.StopServer();
    engine_.Close();
    QCoreApplication::quit();
}

void ServiceProgram::TellStatus() {
    const QString title = status_.Status.Json()["title"].toString();
    const QByteArray text = cp1252::toUnicode("Liaison " + linkStateText(status_.Status.Link())).toUtf8() +
                            ", titre : " + (title.isEmpty() ? QByteArray("(aucun)") : title.toUtf8());
    // The manager is told only of a new text, because changed also fires for each journal line.
    if (text == lastStatus_) return;
    lastStatus_ = text;
    platform::notifyStatus(text);
}

// Half the manager's period, so that one late turn of the loop is not taken for a hang.
void ServiceProgram::StartWatchdog() {
    const quint64 periodUs = platform::watchdogPeriodUs();
    // With a zero period no timer is started.
    if (periodUs == 0) return;
    // periodUs / 2000 is half the period in milliseconds: 30 000 000 µs gives 15 000 ms. The floor
    // of 1 keeps periods under 2000 µs from giving a zero interval.
    watchdog_.setInterval(std::max<int>(1, int(periodUs / 2000)));
    connect(&watchdog_, &QTimer::timeout, this, [] { platform::notifyWatchdog(); });
    watchdog_.start();
    // One notification is sent right away, so the first one is not a whole interval late.
    platform::notifyWatchdog();
}
