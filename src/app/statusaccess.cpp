/*
 * Decides access to the status server by taking the secret out of an Authorization header and
 * comparing it with the token.
 */
#include "app/statusaccess.h"

namespace {

// The secret an Authorization header carries: a bearer token, or the password of basic authentication.
QByteArray presentedSecret(const QByteArray& authorization) {
    const QByteArray header = authorization.trimmed();
    const qsizetype space = header.indexOf(' ');
    // No space means no scheme and value: nothing is presented, which never matches a set token.
    if (space <= 0) return {};
    const QByteArray scheme = header.left(space).toLower();
    const QByteArray value = header.mid(space + 1).trimmed();
    if (scheme == "bearer") return value;
    if (scheme != "basic") return {};
    const auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const qsizetype colon = decoded.decoded.indexOf(':');
    // Everything after the first colon is the password: "user:pa:ss" gives "pa:ss".
    return colon < 0 ? QByteArray() : decoded.decoded.mid(colon + 1);
}

} // namespace

bool sameSecret(const QByteArray& given, const QByteArray& expected) {
    // Also keeps the modulo below from dividing by zero.
    if (expected.isEmpty()) return false;
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i % expected.size()]);
    return difference == 0;
}

StatusAccess checkStatusAccess(const QByteArray& authorization, const QByteArray& token, bool changesAir) {
    if (token.isEmpty()) return changesAir ? StatusAccess::Unauthorized : StatusAccess::Granted;
    return sameSecret(presentedSecret(authorization), token) ? StatusAccess::Granted : StatusAccess::Unauthorized;
}
