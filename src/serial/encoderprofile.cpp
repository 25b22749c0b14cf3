/*
 * Maps the profile's choices to and from the fixed texts kept in the settings, lists the presets,
 * and reads or writes a profile one key at a time. Lookups scan small pair tables. Turning a
 * choice into text falls back to the table's first name, and turning text into a choice gives
 * nothing for an unknown text. A choice read back from an unknown text therefore takes the default
 * profile's value, while a written choice is always a name that reads back.
 */
#include "serial/encoderprofile.h"

#include "core/inifile.h"
#include "core/settings_table.h"

#include <array>
#include <utility>

namespace {

// Three pairs per table; the RT+ order has only two choices, so kOrders spells out its own size.
template <typename T> using Names = std::array<std::pair<T, const char*>, 3>;

constexpr Names<CharacterSet> kSets{
    {{CharacterSet::Windows1252, "Windows-1252"}, {CharacterSet::Rds, "RDS"}, {CharacterSet::Utf8, "UTF-8"}}};
constexpr Names<LineEnd> kLineEnds{{{LineEnd::CrLf, "CRLF"}, {LineEnd::Cr, "CR"}, {LineEnd::Lf, "LF"}}};
constexpr std::array<std::pair<RtPlusOrder, const char*>, 2> kOrders{
    {{RtPlusOrder::ArtistFirst, "Artiste - Titre"}, {RtPlusOrder::TitleFirst, "Titre - Artiste"}}};

// A value missing from the table, such as an out-of-range enum value, yields the first name (for
// kSets, "Windows-1252").
template <typename T, size_t N> QByteArray nameOf(const std::array<std::pair<T, const char*>, N>& names, T value) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    return names.front().second;
}

template <typename T, size_t N>
std::optional<T> valueOf(const std::array<std::pair<T, const char*>, N>& names, const QByteArray& name) {
    // Exact byte comparison: "utf-8" does not match "UTF-8" and gives nullopt.
    for (const auto& [v, text] : names)
        if (name == text) return v;
    return std::nullopt;
}

} // namespace

QByteArray characterSetName(CharacterSet set) {
    return nameOf(kSets, set);
}
std::optional<CharacterSet> characterSetFromName(const QByteArray& name) {
    return valueOf(kSets, name);
}
QByteArray lineEndName(LineEnd lineEnd) {
    return nameOf(kLineEnds, lineEnd);
}
std::optional<LineEnd> lineEndFromName(const QByteArray& name) {
    return valueOf(kLineEnds, name);
}
QByteArray rtPlusOrderName(RtPlusOrder order) {
    return nameOf(kOrders, order);
}
std::optional<RtPlusOrder> rtPlusOrderFromName(const QByteArray& name) {
    return valueOf(kOrders, name);
}

// Apart from their format and commands, these two profiles keep the default separator and order.
// The generic preset is the default-constructed profile.
QList<EncoderPreset> encoderPresets() {
    EncoderProfile passThrough;
    passThrough.format = {CharacterSet::Rds, LineEnd::CrLf};
    passThrough.radioTextCommand = "RT1";
    passThrough.rtPlusCommand = "RTP";
    EncoderProfile software;
    software.format = {CharacterSet::Utf8, LineEnd::CrLf};
    software.radioTextCommand = "TEXT";
    software.rtPlusCommand = "RTP";
    return {
        {"G\xE9n\xE9rique (PS_TEXT, Windows-1252)", "PS_TEXT", EncoderProfile{}},
        {"Encodeur mat\xE9riel, octets RDS transmis tels quels (PS, RT1, RTP ; r\xE9ponses + / -)", "PS", passThrough},
        {"Encodeur logiciel lisant l'UTF-8 (PS, TEXT, RTP)", "PS", software},
    };
}

EncoderProfile readEncoderProfile(const IniFile& file) {
    const EncoderProfile defaults;
    EncoderProfile p;
    // Text that matches no table entry, an empty one included, gives the default profile's choice.
    p.format.characterSet =
        characterSetFromName(settings::read(file, settings::CharacterSetKey)).value_or(defaults.format.characterSet);
    p.format.lineEnd = lineEndFromName(settings::read(file, settings::LineEndKey)).value_or(defaults.format.lineEnd);
    // The command and separator texts are copied as read, without the fallback the choices above
    // get.
    p.radioTextCommand = settings::read(file, settings::RadioTextCommand);
    p.rtPlusCommand = settings::read(file, settings::RtPlusCommand);
    p.rtPlusSeparator = settings::read(file, settings::RtPlusSeparator);
    p.rtPlusOrder = rtPlusOrderFromName(settings::read(file, settings::RtPlusOrderKey)).value_or(defaults.rtPlusOrder);
    return p;
}

void writeEncoderProfile(IniFile& file, const EncoderProfile& profile) {
    // Every key is written, so an unknown choice read earlier is replaced by the name of the value
    // it fell back to.
    settings::write(file, settings::CharacterSetKey, characterSetName(profile.format.characterSet));
    settings::write(file, settings::LineEndKey, lineEndName(profile.format.lineEnd));
    settings::write(file, settings::RadioTextCommand, profile.radioTextCommand);
    settings::write(file, settings::RtPlusCommand, profile.rtPlusCommand);
    settings::write(file, settings::RtPlusSeparator, profile.rtPlusSeparator);
    settings::write(file, settings::RtPlusOrderKey, rtPlusOrderName(profile.rtPlusOrder));
}
