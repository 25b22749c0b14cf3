#pragma once
// Text files written by other programs (the host's title file, the announcement file) turned into the
// program's Windows-1252 bytes. A UTF-8 byte-order mark, or no mark and valid UTF-8 holding at least one
// multi-byte sequence, means UTF-8; a UTF-16 mark (either byte order) means UTF-16; anything else is taken as
// Windows-1252 and returned unchanged. Pure functions: no state, never fail.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace textrules {

enum class Encoding { Windows1252, Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// What the bytes are taken to be, by the rule above.
Encoding detectEncoding(QByteArrayView bytes);

// The bytes as Windows-1252, decoded by detectEncoding's verdict (the mark itself dropped). A character with
// no Windows-1252 form becomes its nearest plain form when one obviously exists (a letter without its accent,
// a hyphen for a dash), a combining accent that cannot join its letter is dropped, anything else becomes "_";
// so does a sequence that breaks the declared encoding (a UTF-16 text with an odd byte count, a lone
// surrogate, an invalid sequence after a UTF-8 mark).
QByteArray decodeToWindows1252(QByteArrayView bytes);

// Text as Windows-1252 by the same character rule (composed first; nearest plain form, else "_").
QByteArray windows1252FromUnicode(const QString& text);

} // namespace textrules
