#pragma once
// The kinds of title source behind the one text stored in "Titrage"/"Source": an "http://" or "https://"
// address, "mpris:" followed by a player's bus name, or else the path of a title file (as before these
// kinds existed, so that stored settings read as they always did). Pure functions.

#include <QByteArray>

enum class TitleSourceKind { File, Http, Mpris };

inline constexpr char kMprisPrefix[] = "mpris:";

TitleSourceKind titleSourceKind(const QByteArray& source);
// The source as it may be shown or journaled: an address's password replaced by "***"; any other source
// unchanged.
QByteArray shownAddress(const QByteArray& source);
// An address cut into what may be stored (the address without its password) and its credentials.
struct AddressCredentials {
    QByteArray address; // the source without ":password", or the source as given
    QByteArray host;
    QByteArray user;
    QByteArray password; // empty when the address holds none
};
AddressCredentials addressCredentials(const QByteArray& source);
// The bus name of an "mpris:" source.
QByteArray mprisBusName(const QByteArray& source);
