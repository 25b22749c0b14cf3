/*
 * Wires a ServiceStatus to a station's signals: finished exchanges become accepted or refused
 * commands and titles on air, answers and journal lines are passed on, and the link state is
 * worked out again from the port, the supervisor and a port wait whenever one of them signals.
 * Every connection uses status as its context, so it ends when status is destroyed.
 */
#include "app/statusfeed.h"

#include "app/servicestatus.h"
#include "app/stationengine.h"
#include "serial/answer_verdict.h"
#include "serial/exchangejournal.h"
#include "serial/linksupervisor.h"
#include "serial/pageparametragestate.h"
#include "serial/tcomport.h"
#include "titling/pagetitragestate.h"

#include <QDateTime>

LinkState linkStateOf(const StatusSources& sources) {
    // Checked before the port's state: a port being retried or waited for is closed too, yet shows
    // as Lost, not Closed.
    if (sources.supervisor.Reconnecting() || sources.waitingForPort()) return LinkState::Lost;
    if (!sources.port.Connected()) return LinkState::Closed;
    return sources.supervisor.Silence.Silent() ? LinkState::Silent : LinkState::Connected;
}

namespace {

// An exchange that ran: accepted unless it failed or the encoder refused it ("-", "!", "NO"); an accepted
// title command ("name=title") is the title on air.
void exchangeRan(const PageTitrageState& titling, ServiceStatus& status, const ExchangeResult& exchange,
                 const QByteArray& error) {
    // An exchange that wrote nothing and met no error is left out of the counts.
    if (!exchange.written && error.isEmpty()) return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!error.isEmpty() || classifyAnswer(exchange.answer) == AnswerVerdict::Refused) {
        status.CommandRefused();
        return;
    }
    status.CommandAccepted(now);
    // With command name T, an accepted "T=Hello" makes "Hello" the title on air.
    const QByteArray titleCommand = titling.CommandName() + '=';
    if (exchange.command.startsWith(titleCommand)) status.TitleSent(exchange.command.mid(titleCommand.size()), now);
}

} // namespace

void FeedStatus(const StatusSources& sources, ServiceStatus& status) {
    const PageTitrageState& titling = sources.titling;
    QObject::connect(&sources.supervisor, &LinkSupervisor::exchangeDone, &status,
                     [&titling, &status](const ExchangeResult& exchange, const QByteArray& error) {
                         exchangeRan(titling, status, exchange, error);
                     });
    QObject::connect(&sources.portPage, &PageParametrageState::answerShown, &status,
                     [&status](const QByteArray& answer) { status.Answered(answer, QDateTime::currentDateTime()); });
    QObject::connect(&sources.journal, &ExchangeJournal::Added, &status,
                     [&status](const QString& line) { status.JournalLine(line); });
    // The silence watch and the port's open and close reach the port page's state, which tells each change.
    const auto refreshLink = [sources, &status] { status.SetLink(linkStateOf(sources), QDateTime::currentDateTime()); };
    QObject::connect(&sources.supervisor, &LinkSupervisor::statusChanged, &status, refreshLink);
    QObject::connect(&sources.portPage, &PageParametrageState::changed, &status, refreshLink);
    refreshLink();
}

void FeedStatus(StationEngine& engine, ServiceStatus& status) {
    const StatusSources sources{engine.ComPort1, engine.Supervisor, engine.Titling,
                                engine.Journal,  engine.Port,       [&engine] { return engine.WaitingForPort(); }};
    FeedStatus(sources, status);
    QObject::connect(&engine, &StationEngine::errorReported, &status,
                     [&status](const QByteArray& message) { ReportStatusError(status, message); });
    // The engine emits this when its port retry starts or ends, which changes what linkStateOf
    // returns.
    QObject::connect(&engine, &StationEngine::linkChanged, &status,
                     [sources, &status] { status.SetLink(linkStateOf(sources), QDateTime::currentDateTime()); });
}

void ReportStatusError(ServiceStatus& status, const QByteArray& message) {
    status.ErrorReported(message, QDateTime::currentDateTime());
}
