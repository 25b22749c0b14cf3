#pragma once
// What goes on the line for a text and what an answer's bytes say, by the encoder's character set and line
// end. Inside the program texts are Windows-1252; an encoder may read them as Windows-1252 (today's bytes),
// as the RDS character set (bytes passed through to listeners' receivers) or as UTF-8 (a software encoder
// that converts itself). Pure functions: no state, never fail.

#include <QByteArray>

enum class CharacterSet { Windows1252, Rds, Utf8 };
enum class LineEnd { CrLf, Cr, Lf };

// How each command line is written.
struct LineFormat {
    CharacterSet characterSet = CharacterSet::Windows1252;
    LineEnd lineEnd = LineEnd::CrLf;
    bool operator==(const LineFormat&) const = default;
};

// text limited to the characters set can show, still as Windows-1252: a missing character takes its plainest
// fallback ("…" "...", a typographic quote a plain one, "ÿ" "y"; "_" when there is none) and control bytes
// are dropped. Each byte of the result is one character on air. Windows-1252 keeps text as it is.
QByteArray foldToCharacterSet(const QByteArray& text, CharacterSet set);

// The bytes of one command line on the wire: text folded and encoded in the format's set, then the line end.
QByteArray encodeLine(const QByteArray& text, const LineFormat& format);

QByteArray lineEndBytes(LineEnd lineEnd);

// An answer's bytes read in set, as Windows-1252 (characters it lacks take their nearest plain form). Bytes
// below 0x20 are kept as they came; UTF-8 that does not decode is taken as it is.
QByteArray decodeAnswer(const QByteArray& bytes, CharacterSet set);
