#pragma once
// Finding a field in a JSON answer by its path: names joined by "." ("now_playing.song.text"), each
// optionally followed by array indexes ("data[0].title", "[2]" for the third element of a top-level array).
// Pure functions: no state, never fail.

#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

struct JsonFieldLookup {
    enum class Outcome {
        Found,   // text holds the field's string
        Missing, // a name or an index on the way does not exist (or the way goes through a non-container)
        NotText, // the field exists but is a number, a boolean, null, an object or an array
        BadPath, // the path itself is malformed (an empty name, an index that is not a number)
    };
    Outcome outcome = Outcome::Missing;
    QString text;
};

// The string at path inside root; the empty path names root itself.
JsonFieldLookup lookUpJsonField(const QJsonValue& root, QByteArrayView path);
