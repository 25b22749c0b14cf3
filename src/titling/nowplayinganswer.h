#pragma once
// What a now-playing answer says: the title in the program's Windows-1252 bytes, or why there is none.
// A text answer gives its first line; a JSON answer the string at a field path; an Icecast status
// ("/status-json.xsl") the title of the source of one mount point. Every title goes through the title
// file's decoding (first line, UTF-8 or UTF-16 or Windows-1252). Pure functions: no state, never fail.

#include <QByteArray>
#include <QByteArrayView>

struct NowPlayingAnswer {
    enum class Outcome { Title, InvalidJson, MissingField, NotText, BadPath, NoSourceLive };
    Outcome outcome = Outcome::Title;
    QByteArray title;
};

// The first line of bytes, decoded as the title file's first line is.
QByteArray firstLineAsTitle(QByteArrayView bytes);
// field empty: the answer is text and its first line is the title. Otherwise the answer must be JSON and the
// title is the string at field.
NowPlayingAnswer titleFromAnswer(QByteArrayView body, QByteArrayView field);
// The title of the live source at mount ("/live"; the leading "/" may be omitted) in an Icecast status:
// "artist - title" when the source has both, else its "title". "source" may be one object, an array of
// them, or missing (no source live).
NowPlayingAnswer titleFromIcecastStatus(QByteArrayView body, QByteArrayView mount);
