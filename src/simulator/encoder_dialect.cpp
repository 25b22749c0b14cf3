/*
 * Turns one received command line into the simulated encoder's reply. interpret classifies the
 * line and updates the value map. One of two formatters turns that outcome into the dialect's
 * words. composeReply then adds the optional zero byte and trailer, the line end and the optional
 * echo. Values change even in the Silent dialect, because interpretation runs before the silence
 * check.
 */
#include "simulator/encoder_dialect.h"

namespace encoder_sim {

namespace {

enum class Outcome { Stored, Value, Unknown, Invalid };

// Refuses empty names and any name holding '=', '?' or a space, so "=x" and "A B?" are not
// commands.
bool validName(const QByteArray& name) {
    return !name.isEmpty() && !name.contains('=') && !name.contains('?') && !name.contains(' ');
}

// Interprets line; text receives the value or status text where the outcome carries one.
Outcome interpret(const QByteArray& line, std::map<QByteArray, QByteArray>& values, QByteArray& text) {
    // The first '=' splits name from value, so "A=b=c" stores "b=c" under "A", and "A=" stores an
    // empty value.
    const qsizetype eq = line.indexOf('=');
    if (eq >= 0) {
        const QByteArray name = line.left(eq);
        if (!validName(name)) return Outcome::Invalid;
        values[name] = line.mid(eq + 1);
        return Outcome::Stored;
    }
    // A lone "?" leaves an empty name and is Invalid; a well-formed name that was never stored is
    // Unknown.
    if (line.endsWith('?')) {
        const auto it = values.find(line.chopped(1));
        if (it == values.end()) return validName(line.chopped(1)) ? Outcome::Unknown : Outcome::Invalid;
        text = it->second;
        return Outcome::Value;
    }
    // A bare name always answers "NAME=value", with an empty value when nothing is stored, so "X"
    // gives "X=" and never Unknown.
    if (!validName(line)) return Outcome::Invalid;
    const auto it = values.find(line);
    text = line + "=" + (it == values.end() ? QByteArray() : it->second);
    return Outcome::Value;
}

// OkNo does not tell an unknown name from a malformed line: both answer "NO".
QByteArray okNoText(Outcome outcome, const QByteArray& text) {
    switch (outcome) {
    case Outcome::Stored:
        return "OK";
    case Outcome::Value:
        return text;
    case Outcome::Unknown:
    case Outcome::Invalid:
        break;
    }
    return "NO";
}

QByteArray plusBangText(Outcome outcome, const QByteArray& text) {
    switch (outcome) {
    case Outcome::Stored:
        return "+";
    case Outcome::Value:
        return text;
    case Outcome::Unknown:
        return "!";
    case Outcome::Invalid:
        break;
    }
    return "-";
}

} // namespace

QByteArray composeReply(const QByteArray& line, const ReplyStyle& style, std::map<QByteArray, QByteArray>& values) {
    QByteArray text;
    const Outcome outcome = interpret(line, values, text);
    if (style.dialect == EncoderSimulator::Dialect::Silent) return {};
    const bool plus = style.dialect == EncoderSimulator::Dialect::PlusBang;
    QByteArray reply = plus ? plusBangText(outcome, text) : okNoText(outcome, text);
    // The explicit length 6 keeps the NUL; a plain string literal would end before it.
    if (style.zeroByte) reply += QByteArray("\0TRAIL", 6);
    // The trailer comes before the line end, and the echo is prepended last. For example, with
    // echo on in OkNo, "A=1" gives "A=1\r\nOK\r\n".
    reply += plus ? "\r\n\r\n" : "\r\n";
    if (style.echo) reply.prepend(line + "\r\n");
    return reply;
}

} // namespace encoder_sim
