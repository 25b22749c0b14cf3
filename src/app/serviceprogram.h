#pragma once
// The service program's run: the engine started from a settings file with no display, its journal told to
// the system journal on standard error, the status server when the settings ask for it, and the service
// manager told of the start, of the link's state and that the event loop turns (watchdog). SIGHUP reads the
// settings again; the end signals go through the clean close.

#include "app/stationengine.h"
#include "app/stationstatus.h"
#include "app/systemlog.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class ServiceProgram : public QObject {
    Q_OBJECT

public:
    // settingsPath: the settings file (read, never written); stateFolder: where the journal is kept (ends
    // with "/").
    ServiceProgram(QByteArray settingsPath, QByteArray stateFolder, QObject* parent = nullptr);
    ~ServiceProgram() override;

    // The engine started, the status server listening when set, then READY=1.
    void Start();
    // SIGHUP: the file checked first; a file with errors leaves the settings in force as they are.
    void Reload();
    // SIGTERM, SIGINT: the journal written out, then the event loop left.
    void Stop();

    StationEngine& Engine() { return engine_; }

private:
    void BindLog();
    void StartStatusServer();
    void TellStatus();
    void StartWatchdog();

    QByteArray settingsPath_;
    QByteArray stateFolder_;
    StationEngine engine_;
    StationStatus status_;
    QByteArray lastStatus_;
    QTimer watchdog_;
};

// Writes a Windows-1252 message to the system journal.
void logMessage(systemlog::Priority priority, const QByteArray& message);
