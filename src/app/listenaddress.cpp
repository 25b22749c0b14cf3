/*
 * Parses "host:port" text into an address to listen on, refusing anything ambiguous or out of
 * range.
 */
#include "app/listenaddress.h"

std::optional<ListenAddress> parseListenAddress(const QByteArray& text) {
    // Splitting at the last colon lets "[::1]:8080" keep its inner colons in the host.
    const qsizetype colon = text.lastIndexOf(':');
    // No colon at all, or an empty host such as ":80", is refused.
    if (colon <= 0) return std::nullopt;
    QByteArray host = text.left(colon).trimmed();
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(':'))
        return std::nullopt; // an IPv6 address without its brackets: where its port starts is a guess
    bool number = false;
    const QByteArray portText = text.mid(colon + 1).trimmed();
    const uint port = portText.toUInt(&number);
    // A leading "+" is refused even where the number parses; 65536 is refused too.
    if (!number || port > 65535 || portText.startsWith('+')) return std::nullopt;
    ListenAddress address;
    address.port = quint16(port);
    if (host == "localhost")
        address.host = QHostAddress(QHostAddress::LocalHost);
    else if (!address.host.setAddress(QString::fromLatin1(host)))
        return std::nullopt;
    return address;
}
