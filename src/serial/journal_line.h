#pragma once
// The lines of the exchange journal: one per exchange (time to the millisecond, command as sent, answer as
// received, duration) or per link event. Texts come in as Windows-1252 bytes and go out as Unicode, control
// bytes written as escapes ("\r", "\n", "\t", "\0", "\xHH"; a backslash doubled) so that one entry is always
// one line.

#include "serial/exchange.h"

#include <QDateTime>
#include <QString>

// Windows-1252 text with its control bytes escaped.
QString EscapeBytes(const QByteArray& text);

// "2026-12-13 03:45:12.345  > PS_TEXT=ABC  < OK\r\n  (102 ms)"; an exchange that failed carries "! " and the
// error instead of the answer; "[simulateur]" marks a session on the built-in simulated encoder.
QString ExchangeLine(const QDateTime& when, const ExchangeResult& exchange, const QByteArray& error, bool simulator);
// "2026-12-13 03:45:14.000  * texte".
QString EventLine(const QDateTime& when, const QByteArray& text, bool simulator);
