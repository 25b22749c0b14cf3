#pragma once
// Feeds a ServiceStatus from a running StationEngine: titles and answers from its exchanges, the link state
// from the port and the supervisor, errors and journal lines as they come.

class ServiceStatus;
class StationEngine;
enum class LinkState;

// The link as the status tells it: lost while a lost port is retried or a stored-open port is waited for.
LinkState linkStateOf(const StationEngine& engine);

// engine and status must outlive the connections (they end with either object).
void FeedStatus(StationEngine& engine, ServiceStatus& status);
