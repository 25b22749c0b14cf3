/*
 * Builds journal lines. Each starts with a millisecond timestamp and an optional simulator mark.
 * An exchange follows with "> " and the command, then either "! " and the error or "< " and the
 * received bytes. An event follows with "* " and its text. Raw bytes are escaped so control bytes
 * stay visible.
 */
#include "serial/journal_line.h"

#include "core/cp1252.h"

namespace {

QString timestamp(const QDateTime& when, bool simulator) {
    QString line = when.toString("yyyy-MM-dd HH:mm:ss.zzz");
    if (simulator) line += "  [simulateur]";
    return line + "  ";
}

QString escape(unsigned char byte) {
    switch (byte) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\0':
        return "\\0";
    case '\\':
        return "\\\\";
    default:
        // Any other control byte is shown in hex; for example, 0x1B becomes "\x1B".
        return QString::asprintf("\\x%02X", unsigned(byte));
    }
}

} // namespace

QString EscapeBytes(const QByteArray& text) {
    QString output;
    QByteArray chunk;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable bytes gather in a chunk that is decoded as Windows-1252. A backslash is
        // escaped too, so a literal "\r" in the data cannot be mistaken for an escaped CR.
        if (byte >= 0x20 && byte != 0x7F && byte != '\\') {
            chunk.append(c);
            continue;
        }
        output += cp1252::toUnicode(chunk) + escape(byte);
        chunk.clear();
    }
    return output + cp1252::toUnicode(chunk);
}

QString ExchangeLine(const QDateTime& when, const ExchangeResult& exchange, const QByteArray& error, bool simulator) {
    QString line = timestamp(when, simulator) + "> " + EscapeBytes(exchange.command) + "  ";
    // An error takes priority over any bytes received in the same exchange.
    if (!error.isEmpty())
        line += "! " + EscapeBytes(error);
    else if (exchange.received.isEmpty())
        line += QString::fromUtf8("< (aucune réponse)");
    else
        line += "< " + EscapeBytes(exchange.received);
    return line + QString("  (%1 ms)").arg(exchange.durationMs);
}

QString EventLine(const QDateTime& when, const QByteArray& text, bool simulator) {
    return timestamp(when, simulator) + "* " + EscapeBytes(text);
}
