#pragma once
// Turns a raw title (already preceded by the titling prefix) into the text placed after "=" in the encoder
// command. Works on Windows-1252 bytes; has no side effects and never fails.

#include <QByteArray>

QByteArray NormaliserTitre(const QByteArray& text, bool upperCase, bool noAccents, bool clean, bool truncate);
