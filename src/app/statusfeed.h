#pragma once
// Feeds a ServiceStatus from a running station, whoever composed it (the service's StationEngine or the
// desktop window): titles and answers from its exchanges, the link state from the port and the supervisor,
// journal lines as they come. Errors are the owner's to hand over (ReportStatusError), as each owner routes
// its own.

#include <QByteArray>

#include <functional>

class ExchangeJournal;
class LinkSupervisor;
class PageParametrageState;
class PageTitrageState;
class ServiceStatus;
class StationEngine;
class TCustomComPort;
enum class LinkState;

// The parts of a station the status reads and listens to; they must outlive the feed's connections.
struct StatusSources {
    const TCustomComPort& port;
    LinkSupervisor& supervisor;
    const PageTitrageState& titling;
    ExchangeJournal& journal;
    PageParametrageState& portPage;
    // True while a port stored open is waited for (the service's quiet retry); the window has none.
    std::function<bool()> waitingForPort = [] { return false; };
};

// The link as the status tells it: lost while a lost port is retried or a stored-open port is waited for.
LinkState linkStateOf(const StatusSources& sources);

// sources and status must outlive the connections (they end with status, the supervisor, the journal or the
// port page). The link state is read once at once.
void FeedStatus(const StatusSources& sources, ServiceStatus& status);
// The same, with the engine's errors and its waits for the stored port.
void FeedStatus(StationEngine& engine, ServiceStatus& status);

// An error the owner reported (Windows-1252), now.
void ReportStatusError(ServiceStatus& status, const QByteArray& message);
