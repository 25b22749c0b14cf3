#pragma once
// The status of a running station and its server over HTTP, as section "Service" of the settings asks
// ("Adresse d'écoute", "Jeton"): the service program and the desktop window each hold one, feed it from their
// own parts (FeedStatus) and tell its messages their own way. Window thread only.

#include "app/servicestatus.h"

#include <QByteArray>

#include <functional>
#include <memory>

class IniFile;
class StatusServer;

class StationStatus {
public:
    // What a start of the server has to tell (French, Windows-1252): nothing when no address is set, else where
    // it listens or why it could not (the station goes on feeding the encoder either way).
    struct Outcome {
        bool failed = false;
        QByteArray message;
    };

    // resend is run by an accepted POST /api/resend.
    explicit StationStatus(std::function<void()> resend);
    ~StationStatus();

    // The server as settings ask, started anew (an address that is no longer set stops it).
    Outcome StartServer(const IniFile& settings);
    // True when settings name another address or token than those the server was last started with.
    bool ServerSettingsChanged(const IniFile& settings) const;
    void StopServer();
    // The port listened on; 0 when no server runs.
    quint16 ServerPort() const;

    ServiceStatus Status;

private:
    std::function<void()> resend_;
    std::unique_ptr<StatusServer> server_;
    QByteArray serverSettings_;
};
