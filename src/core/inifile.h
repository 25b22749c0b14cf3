#pragma once
// A private-profile (INI) settings file, read and written in Windows-1252 bytes.
//
// Contract (the semantics of the Windows profile functions):
// - nothing is cached: every read opens and parses the file, every write reaches the file at once;
// - the file and its section are created by the first write;
// - section and key names match without regard to ASCII case; the first of duplicate sections or keys wins;
// - a value read back loses leading and trailing blanks and one pair of enclosing quotes ("" or '');
//   a text read is capped at 2047 bytes;
// - lines end with CR LF when written; CR LF, LF and lone CR are accepted on reading;
// - a write replaces the file atomically (temporary file in the same folder, flush, rename); a write that
//   fails raises EIniWrite ("Impossible d'écrire dans <path>");
// - a sealed object writes nothing more.

#include <QByteArray>
#include <QList>

class IniFile {
public:
    explicit IniFile(QByteArray path) : path_(std::move(path)) {}
    const QByteArray& Path() const { return path_; }

    // Reading. A missing file, section or key gives the default.
    QByteArray ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def = {}) const;
    // Every byte FE ("þ") removed from the value.
    QByteArray ReadProtectedString(const QByteArray& section, const QByteArray& key, const QByteArray& def = {}) const;
    // Decimal; "0x"/"0X" hex when longer than 2 characters; "$" hex; anything else gives def.
    qint32 ReadInteger(const QByteArray& section, const QByteArray& key, qint32 def) const;
    // An integer with default 1 or 0; true when not 0.
    bool ReadBool(const QByteArray& section, const QByteArray& key, bool def) const;
    // prefix + " " + n for n = 1, 2, ... up to the first empty or missing value.
    QList<QByteArray> ReadList(const QByteArray& section, const QByteArray& prefix) const;
    // Names of the keys of a section, in file order (a duplicate key listed once).
    QList<QByteArray> KeyNames(const QByteArray& section) const;
    bool SectionExists(const QByteArray& section) const;

    // Writing.
    void WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void WriteProtectedString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void WriteInteger(const QByteArray& section, const QByteArray& key, qint32 value);
    // Several integer keys of one section, written in the given order in one replacement of the file (the
    // window's geometry follows every move: one write instead of four).
    void WriteIntegers(const QByteArray& section, const QList<std::pair<QByteArray, qint32>>& values);
    void WriteBool(const QByteArray& section, const QByteArray& key, bool value);
    void DeleteKey(const QByteArray& section, const QByteArray& key);

    // From now on every write of this object does nothing (an uninstall is under way); reads go on.
    void Seal() { sealed_ = true; }
    bool Sealed() const { return sealed_; }

private:
    QByteArray path_;
    bool sealed_ = false;
};

// Saves a multi-line list as numbered keys: deletes every key of the section whose name begins with key
// (exact case), then writes key + " " + n for each line that is not blank once trimmed (the line's untrimmed
// text as value), n counting from 1. The whole change is one atomic write of the file.
void EnregistrerControle(IniFile& file, const QByteArray& section, const QByteArray& key,
                         const QList<QByteArray>& lines);
// A single-line edit box: writes key with the text.
void EnregistrerControle(IniFile& file, const QByteArray& section, const QByteArray& key, const QByteArray& text);

// The integer of a value read back from the file, def when it is not one: optional leading spaces, then
// either an optional sign and decimal digits within 32 bits, or "$" (or "0x"/"0X" when the value is longer
// than 2 bytes) and hexadecimal digits within 32 bits, taken as a two's complement number ("$FFFFFFFF" is
// -1). Anything else, trailing characters included ("12abc"), gives def.
qint32 ParseInteger(const QByteArray& value, qint32 def);
