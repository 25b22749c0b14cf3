/*
 * Starts, restarts and stops the HTTP status server from the Service section's address and token,
 * and turns each start into a French message; StationStatus owns the server and remembers the
 * settings it was last started with.
 */
#include "app/stationstatus.h"

#include "app/listenaddress.h"
#include "app/statusserver.h"
#include "core/settings_table.h"

namespace {

// Compared as one value that is never shown: the token stays out of every message.
QByteArray serverSettings(const IniFile& settings) {
    // Joined by a newline, so a change of either the address or the token makes the value differ.
    return settings::read(settings, settings::ListenAddress) + '\n' + settings::read(settings, settings::Token);
}

QByteArray url(const ListenAddress& listen, quint16 port) {
    const QByteArray host = listen.host.toString().toLatin1();
    return "http://" + (listen.host.protocol() == QAbstractSocket::IPv6Protocol ? '[' + host + ']' : host) + ':' +
           QByteArray::number(port) + "/";
}

} // namespace

StationStatus::StationStatus(std::function<void()> resend) : resend_(std::move(resend)) {}

StationStatus::~StationStatus() = default;

StationStatus::Outcome StationStatus::StartServer(const IniFile& settings) {
    // Recorded before any early return, so a failed or disabled start still counts as the settings
    // last asked for.
    serverSettings_ = serverSettings(settings);
    server_.reset();
    const QByteArray address = settings::read(settings, settings::ListenAddress);
    if (address.isEmpty()) return {};
    const std::optional<ListenAddress> listen = parseListenAddress(address);
    if (!listen)
        return {true, "Adresse d'\xE9"
                      "coute incorrecte : " +
                          address};
    server_ = std::make_unique<StatusServer>(Status, settings::read(settings, settings::Token), resend_);
    if (!server_->Listen(*listen)) {
        const QByteArray error = server_->error();
        // Dropped on failure so that ServerPort reads 0.
        server_.reset();
        return {true, error};
    }
    return {false, "Serveur d'\xE9tat \xE0 l'\xE9"
                   "coute sur " +
                       url(*listen, server_->port())};
}

bool StationStatus::ServerSettingsChanged(const IniFile& settings) const {
    return serverSettings(settings) != serverSettings_;
}

void StationStatus::StopServer() {
    server_.reset();
}

quint16 StationStatus::ServerPort() const {
    return server_ ? server_->port() : 0;
}
