/*
 * Implements IniFile on top of IniDocument. Each read loads the whole file into a fresh document.
 * Each write goes through modify, which loads, applies one change, and replaces the file only if
 * the bytes differ. Protected strings wrap the value in a marker byte on both sides and drop every
 * marker on reading. Numbered lists are stored as "key n" keys. Every write entry point returns at
 * once when the object is sealed.
 */
#include "core/inifile.h"

#include "core/apperror.h"
#include "core/inidocument.h"
#include "core/text.h"
#include "platform/files.h"

namespace {

// The profile functions read into a buffer of 2048 characters, terminator included.
constexpr qsizetype kReadCap = 2047;
const QByteArray kProtection("\xFE");

// A missing or unreadable file reads as an empty one.
IniDocument load(const QByteArray& path) {
    return IniDocument(platform::readWholeFile(path).bytes);
}

// Reads the file before a change. Unlike load(), an existing file that cannot be read is an error: writing
// over it would lose its contents.
QByteArray loadForWrite(const QByteArray& path) {
    platform::FileContents file = platform::readWholeFile(path);
    // Only a Failed status throws; any other status goes on with the bytes that were read.
    if (file.status == platform::FileContents::Status::Failed) throw EIniWrite(path);
    return std::move(file.bytes);
}

// The file is replaced in one step, so a crash leaves either the old or the new settings, never a torn file.
void save(const QByteArray& path, const QByteArray& bytes) {
    if (!platform::replaceFile(path, bytes)) throw EIniWrite(path);
}

template <typename Change> void modify(const QByteArray& path, Change change) {
    const QByteArray before = loadForWrite(path);
    IniDocument document(before);
    change(document);
    const QByteArray after = document.toBytes();
    // Nothing to do when the text is unchanged (for instance deleting keys that do not exist): the file
    // already holds what a reader would get after the write.
    if (after != before) save(path, after);
}

QByteArray capped(const QByteArray& value) {
    return value.left(kReadCap);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    // Called only after isHexDigit. For letters, OR 0x20 lower-cases: 'B' gives 'b' - 'a' + 10 =
    // 11.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

std::optional<qint32> parseHex(const QByteArray& s, qsizetype i) {
    // Nothing after "$" is not a number.
    if (i >= s.size()) return std::nullopt;
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        if (!isHexDigit(s[i])) return std::nullopt;
        v = v * 16 + quint64(hexValue(s[i]));
        // Testing after each digit stops v before it can overflow. The 32-bit pattern is then
        // reinterpreted, so "$80000000" gives -2147483648.
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<qint32>(static_cast<quint32>(v));
}

std::optional<qint32> parseDecimal(const QByteArray& s, qsizetype i) {
    bool negative = false;
    // One sign at most, and a sign alone ("-") is rejected.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) return std::nullopt;
    // The limit is asymmetric so that "-2147483648" fits while "2147483648" gives nullopt.
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + quint64(s[i] - '0');
        if (v > limit) return std::nullopt;
    }
    // Negating in 64 bits avoids overflow of -2147483648.
    return static_cast<qint32>(negative ? -static_cast<qint64>(v) : static_cast<qint64>(v));
}

} // namespace

qint32 ParseInteger(const QByteArray& value, qint32 def) {
    QByteArray s = value;
    // Rewritten to the "$" form before spaces are skipped. "0x1F" gives "$1F", which is 31. "
    // 0x10" fails the test, reaches parseDecimal, stops at 'x' and gives def.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.mid(2);
    qsizetype i = 0;
    // Only spaces are skipped. Values from ReadString are already trimmed, so this matters only
    // for other callers.
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::optional<qint32> parsed = (i < s.size() && s[i] == '$') ? parseHex(s, i + 1) : parseDecimal(s, i);
    return parsed.value_or(def);
}

QByteArray IniFile::ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def) const {
    // The default is capped too, since the cap applies after the fallback.
    return capped(load(path_).value(section, key).value_or(def));
}

QByteArray IniFile::ReadProtectedString(const QByteArray& section, const QByteArray& key, const QByteArray& def) const {
    return QByteArray(ReadString(section, key, def)).replace(kProtection, QByteArray());
}

qint32 IniFile::ReadInteger(const QByteArray& section, const QByteArray& key, qint32 def) const {
    // An empty default makes a missing key read as "", which parseDecimal rejects, so def is
    // returned.
    return ParseInteger(ReadString(section, key), def);
}

bool IniFile::ReadBool(const QByteArray& section, const QByteArray& key, bool def) const {
    // def is mapped to 1 or 0, so a missing or non-numeric value gives def, and "2" reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QList<QByteArray> IniFile::ReadList(const QByteArray& section, const QByteArray& prefix) const {
    // The section is loaded once, not once per number.
    const QHash<QByteArray, QByteArray> values = load(path_).values(section);
    QList<QByteArray> lines;
    for (qsizetype n = 1;; ++n) {
        const QByteArray line = capped(values.value(textrules::toUpperAscii(prefix + ' ' + QByteArray::number(n))));
        if (line.isEmpty()) return lines;
        lines.append(line);
    }
}

QList<QByteArray> IniFile::KeyNames(const QByteArray& section) const {
    return load(path_).keys(section);
}

bool IniFile::SectionExists(const QByteArray& section) const {
    return load(path_).hasSection(section);
}

void IniFile::WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    if (sealed_) return;
    modify(path_, [&](IniDocument& d) { d.setValue(section, key, value); });
}

void IniFile::WriteProtectedString(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    WriteString(section, key, kProtection + value + kProtection);
}

void IniFile::WriteInteger(const QByteArray& section, const QByteArray& key, qint32 value) {
    WriteString(section, key, QByteArray::number(value));
}

void IniFile::WriteIntegers(const QByteArray& section, const QList<std::pair<QByteArray, qint32>>& values) {
    if (sealed_) return;
    QList<IniDocument::KeyValue> entries;
    // Converted first so that the whole batch is one modify and one replacement of the file.
    for (const auto& [key, value] : values)
        entries.append({key, QByteArray::number(value)});
    modify(path_, [&](IniDocument& d) { d.setValues(section, entries); });
}

void IniFile::WriteBool(const QByteArray& section, const QByteArray& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const QByteArray& section, const QByteArray& key) {
    if (sealed_) return;
    modify(path_, [&](IniDocument& d) { d.removeKey(section, key); });
}

void EnregistrerControle(IniFile& file, const QByteArray& section, const QByteArray& key,
                         const QList<QByteArray>& lines) {
    // Checked here because this calls modify directly instead of going through WriteString.
    if (file.Sealed()) return;
    modify(file.Path(), [&](IniDocument& d) {
        // Removal and rewrite happen in the same document. The numbering skips blank lines: {"a",
        // " ", "b"} gives key 1 = a and key 2 = b. With no old keys and nothing to write, the
        // bytes stay the same and the file is not touched.
        d.removeKeysStartingWith(section, key);
        QList<IniDocument::KeyValue> numbered;
        for (const QByteArray& line : lines)
            if (!textrules::trimmed(line).isEmpty())
                numbered.append({key + ' ' + QByteArray::number(numbered.size() + 1), line});
        d.setValues(section, numbered);
    });
}

void EnregistrerControle(IniFile& file, const QByteArray& section, const QByteArray& key, const QByteArray& text) {
    file.WriteString(section, key, text);
}
