#pragma once
// An INI text held in memory: bytes in, bytes out, no file access.
//
// Reading follows the private-profile rules: a line "[name]" opens a section, "key=value" is a key, lines
// starting with ";" and every other line are kept but mean nothing. Blanks (bytes 0 to 32) around section
// names, key names and values are ignored. Section and key names match without regard to ASCII case, and
// the first of duplicate sections or keys wins. Lines may end with CR LF, LF or a lone CR.
//
// Writing changes only the lines it must: every other byte of the text is kept as it was. New lines end
// with CR LF; a new key goes after the last line of its section, a new section at the end of the text.

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>
#include <utility>

class IniDocument {
public:
    explicit IniDocument(const QByteArray& bytes = {});
    QByteArray toBytes() const;

    bool hasSection(const QByteArray& section) const;
    // The value as read back: blanks and one pair of enclosing quotes ("" or '') removed. nullopt when the
    // section or the key is missing.
    std::optional<QByteArray> value(const QByteArray& section, const QByteArray& key) const;
    // Every key of the first matching section, by folded name (textrules::toUpperAscii), first one winning.
    QHash<QByteArray, QByteArray> values(const QByteArray& section) const;
    // Key names of the first matching section in file order; a duplicate name is listed once.
    QList<QByteArray> keys(const QByteArray& section) const;

    // Sets key to value, creating the section and the key as needed. CR and LF in the value would break the
    // file into new lines (and could forge keys), so each becomes a space.
    void setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    // setValue for several keys of one section, in order, in one pass over the section.
    using KeyValue = std::pair<QByteArray, QByteArray>;
    void setValues(const QByteArray& section, const QList<KeyValue>& entries);
    // Removes every line of key in the first matching section, so that no duplicate resurfaces.
    void removeKey(const QByteArray& section, const QByteArray& key);
    // Removes the keys of the first matching section whose name begins with prefix, compared exactly.
    void removeKeysStartingWith(const QByteArray& section, const QByteArray& prefix);

    // Decodes a raw value as the profile functions return it (trim, then one pair of quotes).
    static QByteArray readBackValue(const QByteArray& raw);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray text; // without its line ending
        QByteArray eol;  // "\r\n", "\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QByteArray name;  // section or key name, trimmed
        QByteArray value; // raw value after "=", for keys
    };
    struct Range {
        qsizetype header = -1; // index of the section's header line, -1 when missing
        qsizetype end = 0;     // one past its last line
    };

    static Line parseLine(QByteArray text, QByteArray eol);
    Range findSection(const QByteArray& section) const;
    Range findOrAddSection(const QByteArray& section);
    qsizetype insertionPoint(const Range& range) const;
    void insertLines(qsizetype at, const QList<Line>& added);
    template <typename Predicate> void removeKeysIf(const QByteArray& section, Predicate drop);

    QList<Line> lines_;
};
