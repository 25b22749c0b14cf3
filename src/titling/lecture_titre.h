#pragma once
// Reading the title file written by the host: its first line, as Windows-1252 bytes.

#include <QByteArray>
#include <QByteArrayView>

// The first line of a text taken chunk by chunk: the bytes before the first LF (so a CR LF pair ends it
// too), every CR dropped, a byte 1A (end-of-file mark) ending the text. No length limit.
class PremiereLigne {
public:
    // Takes the next chunk; returns false once the line is complete and more bytes would change nothing.
    bool Ajouter(QByteArrayView morceau);
    const QByteArray& Ligne() const { return ligne_; }

private:
    QByteArray ligne_;
    bool complete_ = false;
};

struct LectureTitre {
    // The path names something other than a folder (the host's title file, or something in its place).
    bool existe = false;
    // Its first line; empty when it could not be read (not a regular file, no permission, read error).
    QByteArray titre;
};

// Reads the first line of the title file at chemin. Never blocks, never fails, shows nothing: whatever goes
// wrong leaves the title as read so far. Reading stops at the first line end, whatever the file's size.
LectureTitre LireTitre(const QByteArray& chemin);
