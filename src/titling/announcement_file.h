#pragma once
// The announcement file: an INI file with one section "diffusion", the announcement text under "information"
// (empty: no announcement) and the priority flag under "prioritaire". The station's tools write it; the
// program reads it at every change and creates it empty on request.

#include <QByteArray>

// An announcement as the window keeps it: the text last read, the start and stop texts, the priority flag.
struct TAnnoncePrioritaire {
    QByteArray information;
    QByteArray ouverture;
    QByteArray fermeture;
    qint32 prioritaire = 0; // true when not 0
    bool operator==(const TAnnoncePrioritaire&) const = default;
};

// The announcement held by the file's bytes, read with the settings file's rules: "information" trimmed
// (missing: empty), "prioritaire" as an integer (missing or not a number: 0). Bytes that are no INI text
// give no announcement. A file in UTF-8 or UTF-16 is read as its Windows-1252 text
// (textrules::decodeToWindows1252). Only information and prioritaire are filled.
TAnnoncePrioritaire ParseAnnouncement(const QByteArray& bytes);
// What reading the announcement file gave: an announcement, or a file refused for its size (then the
// announcement is empty and the last good one should stay).
struct AnnouncementFileRead {
    static constexpr qsizetype MaxBytes = 1024 * 1024;
    TAnnoncePrioritaire announcement;
    bool tooLarge = false; // more than MaxBytes bytes (reading stopped there)
};
AnnouncementFileRead readAnnouncementFile(const QByteArray& path);

// The same from the file at path (a file refused for its size holds no announcement). A file that is missing,
// unreadable or not a regular file (a folder, a FIFO: never opened for reading, so it cannot block) holds no
// announcement.
TAnnoncePrioritaire ReadAnnouncementFile(const QByteArray& path);
// Writes a new announcement file of three lines: "[diffusion]", "information=" and "prioritaire=0". Raises
// EIniWrite when the file cannot be written.
void CreateAnnouncementFile(const QByteArray& path);
