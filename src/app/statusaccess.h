#pragma once
// Who may ask what of the status server. With a token set every request must carry it, as a bearer token
// ("Authorization: Bearer <token>") or as the password of HTTP basic authentication (what a browser asks for
// by itself); without one the reading endpoints are open (the server then listens on loopback only) and the
// resend is refused: it changes what goes on air. The token is compared in constant time and never shown.

#include <QByteArray>

enum class StatusAccess { Granted, Unauthorized };

// authorization: the request's "Authorization" header ("" when none); token: the "Jeton" setting ("" when
// none); changesAir: the request acts on the encoder (POST /api/resend).
StatusAccess checkStatusAccess(const QByteArray& authorization, const QByteArray& token, bool changesAir);

// Equal bytes, in a time that depends on the lengths only.
bool sameSecret(const QByteArray& given, const QByteArray& expected);
