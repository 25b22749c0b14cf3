/*
 * Keeps the text as a list of lines, each with its original ending and a parsed kind, name and raw
 * value. toBytes joins text and ending again, so an untouched document gives back its exact bytes.
 * Reads locate the first matching section with findSection and scan only its lines. setValues
 * edits key lines in place and inserts new ones in one batch through insertLines. removeKeysIf
 * rebuilds the list without the dropped lines.
 */
#include "core/inidocument.h"

#include "core/text.h"

namespace {

const QByteArray kCrLf("\r\n");

// Gives names a single form for comparing and hashing: "Name" and "NAME" fold alike.
QByteArray fold(const QByteArray& name) {
    return textrules::toUpperAscii(name);
}

QByteArray withoutLineBreaks(QByteArray value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes) {
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    // Each pass takes one line. "a\r\rb" gives "a" with CR, an empty line with CR, then "b" with
    // no ending. A text ending in a break yields no extra empty line.
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        // CR followed by LF is one ending; LF followed by CR is two.
        if (next < size && bytes[next] == '\r') ++next;
        if (next < size && bytes[next] == '\n') ++next;
        lines_.append(parseLine(bytes.mid(start, end - start), bytes.mid(end, next - end)));
        start = next;
    }
}

IniDocument::Line IniDocument::parseLine(QByteArray text, QByteArray eol) {
    Line line{std::move(text), std::move(eol), Kind::Other, {}, {}};
    const QByteArray t = textrules::trimmed(line.text);
    // A '[' line with no ']' stays Other. The name is what lies between '[' and the first ']', and
    // anything after ']' is ignored: "[ Main ] x" gives "Main".
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = textrules::trimmed(t.mid(1, close - 1));
        }
        return line;
    }
    // Tested only after trimming and after the section test, so "  ;x=1" is a comment.
    if (t.startsWith(';')) return line;
    const qsizetype equals = t.indexOf('=');
    if (equals > 0) {
        line.name = textrules::trimmed(t.left(equals));
        if (!line.name.isEmpty()) {
            line.kind = Kind::Key;
            // Kept raw; quotes are removed only when reading, by readBackValue.
            line.value = t.mid(equals + 1);
        }
    }
    return line;
}

QByteArray IniDocument::toBytes() const {
    QByteArray out;
    for (const Line& line : lines_) {
        out.append(line.text);
        out.append(line.eol);
    }
    return out;
}

QByteArray IniDocument::readBackValue(const QByteArray& raw) {
    const QByteArray t = textrules::trimmed(raw);
    // Only a matching pair is removed: "'x'" gives x, while "\"x'" and a lone quote stay as they
    // are.
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
        return t.mid(1, t.size() - 2);
    return t;
}

// Only the first matching header counts, and its range ends at the next header of any name, so
// keys of a later duplicate section are never seen. When nothing matches, header stays -1 and end
// is the line count.
IniDocument::Range IniDocument::findSection(const QByteArray& section) const {
    Range range;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section) continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (textrules::equalNoCase(lines_[i].name, section)) range.header = i;
    }
    range.end = lines_.size();
    return range;
}

bool IniDocument::hasSection(const QByteArray& section) const {
    return findSection(section).header >= 0;
}

std::optional<QByteArray> IniDocument::value(const QByteArray& section, const QByteArray& key) const {
    const Range range = findSection(section);
    if (range.header < 0) return std::nullopt;
    for (qsizetype i = range.header + 1; i < range.end; ++i)
        if (lines_[i].kind == Kind::Key && textrules::equalNoCase(lines_[i].name, key))
            return readBackValue(lines_[i].value);
    return std::nullopt;
}

QHash<QByteArray, QByteArray> IniDocument::values(const QByteArray& section) const {
    QHash<QByteArray, QByteArray> result;
    const Range range = findSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (lines_[i].kind != Kind::Key) continue;
        const QByteArray folded = fold(lines_[i].name);
        // Later duplicates are skipped, so the first occurrence wins.
        if (!result.contains(folded)) result.insert(folded, readBackValue(lines_[i].value));
    }
    return result;
}

QList<QByteArray> IniDocument::keys(const QByteArray& section) const {
    QList<QByteArray> names;
    QHash<QByteArray, bool> seen;
    const Range range = findSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (lines_[i].kind != Kind::Key) continue;
        // Duplicates are detected by folded name, but each name is listed with its spelling in the
        // file.
        bool& listed = seen[fold(lines_[i].name)];
        if (!listed) names.append(lines_[i].name);
        listed = true;
    }
    return names;
}

IniDocument::Range IniDocument::findOrAddSection(const QByteArray& section) {
    const Range found = findSection(section);
    if (found.header >= 0) return found;
    // The new header goes at the end, and the returned range covers only that one line.
    insertLines(lines_.size(), {parseLine("[" + section + "]", kCrLf)});
    return Range{lines_.size() - 1, lines_.size()};
}

// After the section's last line that is not blank, so that blank lines separating it from the next section
// stay where they are.
qsizetype IniDocument::insertionPoint(const Range& range) const {
    // Example: header at 3, keys at 4 and 5, a blank at 6, the next header at 7. Then at moves
    // from 7 to 6, and new keys land before the blank.
    qsizetype at = range.end;
    while (at - 1 > range.header && textrules::trimmed(lines_[at - 1].text).isEmpty())
        --at;
    return at;
}

void IniDocument::insertLines(qsizetype at, const QList<Line>& added) {
    if (added.isEmpty()) return;
    // Without this, a last line that has no ending would run into the first inserted line.
    if (at > 0 && lines_[at - 1].eol.isEmpty()) lines_[at - 1].eol = kCrLf;
    QList<Line> merged;
    merged.reserve(lines_.size() + added.size());
    merged.append(lines_.mid(0, at));
    merged.append(added);
    merged.append(lines_.mid(at));
    lines_ = std::move(merged);
}

void IniDocument::setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    setValues(section, {{key, value}});
}

void IniDocument::setValues(const QByteArray& section, const QList<KeyValue>& entries) {
    if (entries.isEmpty()) return;
    const Range range = findOrAddSection(section);
    QHash<QByteArray, qsizetype> existing; // folded name -> line of its first occurrence
    // Scans backwards so that each insert overwrites a later duplicate, leaving the hash on the
    // first occurrence.
    for (qsizetype i = range.end - 1; i > range.header; --i)
        if (lines_[i].kind == Kind::Key) existing.insert(fold(lines_[i].name), i);
    QList<Line> added;
    QHash<QByteArray, qsizetype> addedIndex; // a key given twice is set once, last value winning
    for (const auto& [key, value] : entries) {
        const QByteArray folded = fold(key);
        const QByteArray clean = withoutLineBreaks(value);
        if (const auto it = existing.constFind(folded); it != existing.constEnd()) {
            Line& line = lines_[*it];
            // Rebuilt from the stored name and ending, which refreshes kind and value. Leading
            // blanks and spacing around '=' on that line are lost.
            line = parseLine(line.name + "=" + clean, line.eol);
        } else if (const auto a = addedIndex.constFind(folded); a != addedIndex.constEnd()) {
            // A key given twice among the new ones rewrites its pending line, so the last value
            // wins.
            added[*a] = parseLine(added[*a].name + "=" + clean, kCrLf);
        } else {
            addedIndex.insert(folded, added.size());
            added.append(parseLine(key + "=" + clean, kCrLf));
        }
    }
    // All new keys go in together, in the order given.
    insertLines(insertionPoint(range), added);
}

template <typename Predicate> void IniDocument::removeKeysIf(const QByteArray& section, Predicate drop) {
    const Range range = findSection(section);
    if (range.header < 0) return;
    QList<Line> kept;
    kept.reserve(lines_.size());
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const bool inSection = i > range.header && i < range.end;
        // Only key lines inside the range are tested; every other line is moved into kept
        // unchanged.
        if (!(inSection && lines_[i].kind == Kind::Key && drop(lines_[i].name))) kept.append(std::move(lines_[i]));
    }
    lines_ = std::move(kept);
}

void IniDocument::removeKey(const QByteArray& section, const QByteArray& key) {
    removeKeysIf(section, [&](const QByteArray& name) { return textrules::equalNoCase(name, key); });
}

void IniDocument::removeKeysStartingWith(const QByteArray& section, const QByteArray& prefix) {
    // Exact prefix: "Item" also removes "Items 1" and "Item 12".
    removeKeysIf(section, [&](const QByteArray& name) { return name.startsWith(prefix); });
}
