#include "app/statusfeed.h"

#include "app/servicestatus.h"
#include "app/stationengine.h"
#include "serial/answer_verdict.h"

#include <QDateTime>

LinkState linkStateOf(const StationEngine& engine) {
    if (engine.Supervisor.Reconnecting() || engine.WaitingForPort()) return LinkState::Lost;
    if (!engine.ComPort1.Connected()) return LinkState::Closed;
    return engine.Supervisor.Silence.Silent() ? LinkState::Silent : LinkState::Connected;
}

namespace {

// An exchange that ran: accepted unless it failed or the encoder refused it ("-", "!", "NO"); an accepted
// title command ("name=title") is the title on air.
void exchangeRan(const StationEngine& engine, ServiceStatus& status, const ExchangeResult& exchange,
                 const QByteArray& error) {
    if (!exchange.written && error.isEmpty()) return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!error.isEmpty() || classifyAnswer(exchange.answer) == AnswerVerdict::Refused) {
        status.CommandRefused();
        return;
    }
    status.CommandAccepted(now);
    const QByteArray titleCommand = engine.Titling.CommandName() + '=';
    if (exchange.command.startsWith(titleCommand)) status.TitleSent(exchange.command.mid(titleCommand.size()), now);
}

} // namespace

void FeedStatus(StationEngine& engine, ServiceStatus& status) {
    const auto now = [] { return QDateTime::currentDateTime(); };
    QObject::connect(&engine, &StationEngine::exchanged, &status,
                     [&engine, &status](const ExchangeResult& exchange, const QByteArray& error) {
                         exchangeRan(engine, status, exchange, error);
                     });
    QObject::connect(&engine, &StationEngine::answered, &status,
                     [&status, now](const QByteArray& answer) { status.Answered(answer, now()); });
    QObject::connect(&engine, &StationEngine::errorReported, &status,
                     [&status, now](const QByteArray& message) { status.ErrorReported(message, now()); });
    QObject::connect(&engine.Journal, &ExchangeJournal::Added, &status,
                     [&status](const QString& line) { status.JournalLine(line); });
    // The silence watch and the port's open and close reach the port's state, which tells each change.
    const auto refreshLink = [&engine, &status, now] { status.SetLink(linkStateOf(engine), now()); };
    QObject::connect(&engine, &StationEngine::linkChanged, &status, refreshLink);
    QObject::connect(&engine.Port, &PageParametrageState::changed, &status, refreshLink);
    refreshLink();
}
