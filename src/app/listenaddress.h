#pragma once
// The status server's "Adresse d'écoute": "host:port", the host an IP address ("[::1]" for IPv6) or
// "localhost", the port 0 to 65535 (0: any free port, told in the journal).

#include <QByteArray>
#include <QHostAddress>

#include <optional>

struct ListenAddress {
    QHostAddress host;
    quint16 port = 0;
    // Reachable from this machine only.
    bool loopback() const { return host.isLoopback(); }
};

// nullopt when text is not of that form.
std::optional<ListenAddress> parseListenAddress(const QByteArray& text);
