/*
 * Typed read and write functions that turn a setting constant into its section and key and pass
 * them to the IniFile call for its type, so the overload picked by the constant's type decides how
 * the value is stored. Integer and boolean defaults come from parsing the row's default text; text
 * defaults pass through as bytes. List writes go through EnregistrerControle rather than an
 * IniFile method.
 */
#include "core/settings_table.h"

namespace settings {

qint32 read(const IniFile& file, const IntegerSetting& setting) {
    // The default text is parsed with 0 as the fallback, so a key with an empty default, such as
    // the window size, reads as 0 unless the caller supplies its own fallback.
    return read(file, setting, ParseInteger(setting.row.defaultValue, 0));
}

qint32 read(const IniFile& file, const IntegerSetting& setting, qint32 fallback) {
    return file.ReadInteger(setting.section(), setting.key(), fallback);
}

bool read(const IniFile& file, const BooleanSetting& setting) {
    // A default that parses to nonzero, such as "1", makes an absent key read as true; "0" or ""
    // read as false.
    return file.ReadBool(setting.section(), setting.key(), ParseInteger(setting.row.defaultValue, 0) != 0);
}

QByteArray read(const IniFile& file, const TextSetting& setting) {
    return file.ReadString(setting.section(), setting.key(), setting.row.defaultValue);
}

QByteArray read(const IniFile& file, const FramedTextSetting& setting) {
    return file.ReadProtectedString(setting.section(), setting.key(), setting.row.defaultValue);
}

QList<QByteArray> read(const IniFile& file, const ListSetting& setting) {
    return file.ReadList(setting.section(), setting.key());
}

void write(IniFile& file, const IntegerSetting& setting, qint32 value) {
    file.WriteInteger(setting.section(), setting.key(), value);
}

void write(IniFile& file, const BooleanSetting& setting, bool value) {
    file.WriteBool(setting.section(), setting.key(), value);
}

void write(IniFile& file, const TextSetting& setting, const QByteArray& value) {
    file.WriteString(setting.section(), setting.key(), value);
}

void write(IniFile& file, const FramedTextSetting& setting, const QByteArray& value) {
    file.WriteProtectedString(setting.section(), setting.key(), value);
}

void write(IniFile& file, const ListSetting& setting, const QList<QByteArray>& lines) {
    EnregistrerControle(file, setting.section(), setting.key(), lines);
}

void write(IniFile& file, const QList<std::pair<IntegerSetting, qint32>>& values) {
    // Returning early keeps values.first() below from being reached on an empty list.
    if (values.isEmpty()) return;
    QList<std::pair<QByteArray, qint32>> keyed;
    for (const auto& [setting, value] : values) {
        // Only the first pair's section is passed to WriteIntegers, so every pair must share it;
        // the check runs in debug builds only.
        Q_ASSERT(setting.section() == values.first().first.section());
        keyed.append({setting.key(), value});
    }
    file.WriteIntegers(values.first().first.section(), keyed);
}

} // namespace settings
