#pragma once
// Reading the title file written by the host: its first line, as Windows-1252 bytes.

#include <QByteArray>
#include <QByteArrayView>

// The first line of a text taken chunk by chunk: the units before the first LF (so a CR LF pair ends it
// too), every CR dropped, a 1A (end-of-file mark) ending the text. At most MaxBytes bytes are kept: a longer
// line is cut there (a UTF-8 sequence cut in two is dropped whole), since the title sent is far shorter. A text
// that starts with a UTF-16 byte-order mark is split on its 16-bit units, any other on its bytes; the line then goes
// through textrules::decodeToWindows1252, so UTF-8 and UTF-16 titles come out as Windows-1252 bytes.
class FirstLine {
public:
    static constexpr qsizetype MaxBytes = 64 * 1024;

    // Takes the next chunk; returns false once the line is complete and more bytes would change nothing.
    bool Add(QByteArrayView chunk);
    QByteArray Line() const;

private:
    int unitWidth() const; // 2 for UTF-16, else 1; known once two bytes were seen or the text ended
    bool findEnd();
    void cutAtLimit();

    QByteArray raw_; // the line so far in the file's own encoding, its byte-order mark included
    qsizetype examine_ = 0;
    bool complete_ = false;
};

struct TitleReading {
    // The path names something other than a folder (the host's title file, or something in its place).
    bool exists = false;
    // Its first line; empty when it could not be read (not a regular file, no permission, read error).
    QByteArray title;
};

// Reads the first line of the title file at path. Never blocks, never fails, shows nothing: whatever goes
// wrong leaves the title as read so far. Reading stops at the first line end or after
// FirstLine::MaxBytes bytes, whatever the file's size.
TitleReading ReadTitle(const QByteArray& path);
