#include "app/serviceprogram.h"

#include "app/listenaddress.h"
#include "app/settingscheck.h"
#include "app/statusfeed.h"
#include "app/statusserver.h"
#include "core/cp1252.h"
#include "core/settings_table.h"
#include "platform/servicemanager.h"

#include <QCoreApplication>

void logMessage(systemlog::Priority priority, const QByteArray& message) {
    systemlog::Write(priority, cp1252::toUnicode(message));
}

ServiceProgram::ServiceProgram(QByteArray settingsPath, QByteArray stateFolder, QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)), stateFolder_(std::move(stateFolder)) {
    BindLog();
    FeedStatus(engine_, status_);
    connect(&status_, &ServiceStatus::changed, this, [this] { TellStatus(); });
}

ServiceProgram::~ServiceProgram() = default;

// Every journal line goes to the system journal; the lines of an error at the error priority.
void ServiceProgram::BindLog() {
    connect(&engine_.Journal, &ExchangeJournal::Added, this, [this](const QString& line) {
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

void ServiceProgram::StartStatusServer() {
    const QByteArray address = settings::read(engine_.Settings, settings::ListenAddress);
    const QByteArray token = settings::read(engine_.Settings, settings::Token);
    // Compared as one value that is never shown: the token stays out of every message.
    serverSettings_ = address + '\n' + token;
    server_.reset();
    if (address.isEmpty()) return;
    const std::optional<ListenAddress> listen = parseListenAddress(address);
    if (!listen) {
        logMessage(systemlog::Error, "Adresse d'\xE9"
                                     "coute incorrecte : " +
                                         address);
        return;
    }
    server_ = std::make_unique<StatusServer>(status_, token, [this] { engine_.ResendTitle(); });
    if (!server_->Listen(*listen)) {
        // The encoder is fed all the same: the status is a convenience, the air is not.
        logMessage(systemlog::Error, server_->error());
        server_.reset();
        return;
    }
    logMessage(systemlog::Notice, "Serveur d'\xE9tat \xE0 l'\xE9"
                                  "coute sur http://" +
                                      (listen->host.protocol() == QAbstractSocket::IPv6Protocol
                                           ? '[' + listen->host.toString().toLatin1() + ']'
                                           : listen->host.toString().toLatin1()) +
                                      ':' + QByteArray::number(server_->port()) + "/");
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
    const QByteArray server = settings::read(engine_.Settings, settings::ListenAddress) + '\n' +
                              settings::read(engine_.Settings, settings::Token);
    if (server != serverSettings_) StartStatusServer();
}

void ServiceProgram::Stop() {
    platform::notifyStopping();
    logMessage(systemlog::Notice, "Arr\xEAt");
    watchdog_.stop();
    server_.reset();
    engine_.Close();
    QCoreApplication::quit();
}

void ServiceProgram::TellStatus() {
    const QString title = status_.Json()["title"].toString();
    const QByteArray text = cp1252::toUnicode("Liaison " + linkStateText(status_.Link())).toUtf8() +
                            ", titre : " + (title.isEmpty() ? QByteArray("(aucun)") : title.toUtf8());
    if (text == lastStatus_) return;
    lastStatus_ = text;
    platform::notifyStatus(text);
}

// Half the manager's period, so that one late turn of the loop is not taken for a hang.
void ServiceProgram::StartWatchdog() {
    const quint64 periodUs = platform::watchdogPeriodUs();
    if (periodUs == 0) return;
    watchdog_.setInterval(std::max<int>(1, int(periodUs / 2000)));
    connect(&watchdog_, &QTimer::timeout, this, [] { platform::notifyWatchdog(); });
    watchdog_.start();
    platform::notifyWatchdog();
}
