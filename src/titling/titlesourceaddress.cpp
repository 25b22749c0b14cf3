/*
 * Classifies a stored title source and takes its HTTP(S) addresses apart. titleSourceKind gates
 * the rest: only Http sources are looked into. passwordSpan and addressCredentials find the
 * authority the same way, from the first "//" up to the first "/", "?" or "#". Both take the last
 * "@" in it as the end of the user part.
 */
#include "titling/titlesourceaddress.h"

#include <utility>

TitleSourceKind titleSourceKind(const QByteArray& source) {
    const QByteArray lower = source.toLower();
    // The scheme is matched without regard to case. The mpris prefix is case-sensitive and needs
    // at least one character after it, so "mpris:" alone is a file path.
    if (lower.startsWith("http://") || lower.startsWith("https://")) return TitleSourceKind::Http;
    if (source.startsWith(kMprisPrefix) && source.size() > qsizetype(sizeof kMprisPrefix - 1))
        return TitleSourceKind::Mpris;
    return TitleSourceKind::File;
}

namespace {

// Where the password of an address lies: [colon, at) holds ":password"; nothing when there is none. Cut by
// hand rather than through QUrl, so that even an address QUrl refuses never shows its password.
std::pair<qsizetype, qsizetype> passwordSpan(const QByteArray& source) {
    if (titleSourceKind(source) != TitleSourceKind::Http) return {-1, -1};
    const qsizetype authority = source.indexOf("//") + 2;
    qsizetype end = authority;
    while (end < source.size() && source[end] != '/' && source[end] != '?' && source[end] != '#')
        ++end;
    // The backward search starts inside the authority, so an "@" in the path or query never
    // counts. A result before authority means there is no user part.
    const qsizetype at = source.lastIndexOf('@', end - 1);
    if (at < authority) return {-1, -1};
    const qsizetype colon = source.indexOf(':', authority);
    if (colon < 0 || colon > at) return {-1, -1};
    return {colon, at};
}

} // namespace

QByteArray shownAddress(const QByteArray& source) {
    const auto [colon, at] = passwordSpan(source);
    if (colon < 0) return source;
    return source.left(colon + 1) + "***" + source.mid(at);
}

AddressCredentials addressCredentials(const QByteArray& source) {
    AddressCredentials parts{source, {}, {}, {}};
    if (titleSourceKind(source) != TitleSourceKind::Http) return parts;
    const qsizetype authority = source.indexOf("//") + 2;
    qsizetype end = authority;
    while (end < source.size() && source[end] != '/' && source[end] != '?' && source[end] != '#')
        ++end;
    // The last "@" ends the user part, as for the shown address: a password may hold "@" and ":".
    const qsizetype at = source.lastIndexOf('@', end - 1);
    const qsizetype hostStart = at < authority ? authority : at + 1;
    const QByteArray hostAndPort = source.mid(hostStart, end - hostStart);
    // A bracketed IPv6 host keeps its brackets. A hostEnd of 0 or -1 (no "]", no port, or a
    // leading colon) keeps the whole text as the host.
    const qsizetype hostEnd = hostAndPort.startsWith('[') ? hostAndPort.indexOf(']') + 1 : hostAndPort.indexOf(':');
    parts.host = (hostEnd <= 0 ? hostAndPort : hostAndPort.left(hostEnd)).toLower();
    if (at < authority) return parts;
    const QByteArray userInfo = source.mid(authority, at - authority);
    const qsizetype colon = userInfo.indexOf(':');
    parts.user = QByteArray::fromPercentEncoding(colon < 0 ? userInfo : userInfo.left(colon));
    if (colon < 0) return parts;
    parts.password = QByteArray::fromPercentEncoding(userInfo.mid(colon + 1));
    parts.address = source.left(authority + colon) + source.mid(at);
    return parts;
}

QByteArray mprisBusName(const QByteArray& source) {
    return source.mid(qsizetype(sizeof kMprisPrefix - 1));
}
