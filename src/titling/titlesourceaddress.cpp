#include "titling/titlesourceaddress.h"

#include <QUrl>

TitleSourceKind titleSourceKind(const QByteArray& source) {
    const QByteArray lower = source.toLower();
    if (lower.startsWith("http://") || lower.startsWith("https://")) return TitleSourceKind::Http;
    if (source.startsWith(kMprisPrefix) && source.size() > qsizetype(sizeof kMprisPrefix - 1))
        return TitleSourceKind::Mpris;
    return TitleSourceKind::File;
}

QByteArray shownAddress(const QByteArray& source) {
    if (titleSourceKind(source) != TitleSourceKind::Http) return source;
    // Cut by hand rather than through QUrl, so that even an address QUrl refuses never shows its password.
    const qsizetype authority = source.indexOf("//") + 2;
    qsizetype end = authority;
    while (end < source.size() && source[end] != '/' && source[end] != '?' && source[end] != '#')
        ++end;
    const qsizetype at = source.lastIndexOf('@', end - 1);
    if (at < authority) return source;
    const qsizetype colon = source.indexOf(':', authority);
    if (colon < 0 || colon > at) return source;
    return source.left(colon + 1) + "***" + source.mid(at);
}

QByteArray mprisBusName(const QByteArray& source) {
    return source.mid(qsizetype(sizeof kMprisPrefix - 1));
}
