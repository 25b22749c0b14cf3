#pragma once
// The encoder profile: how the program talks to one kind of encoder. Its character set and line end shape
// every line; its RadioText and RT+ command templates (empty: none) add lines to each title. Kept in section
// "Encodeur" of the settings file; the defaults give the bytes of a program without a profile.

#include "serial/wire_text.h"

#include <QByteArray>
#include <QList>

#include <optional>

class IniFile;

// Which part of the title comes before the RT+ separator.
enum class RtPlusOrder { ArtistFirst, TitleFirst };

struct EncoderProfile {
    LineFormat format;
    QByteArray radioTextCommand; // "Commande RadioText", template as "Commande" (name, optional "=")
    QByteArray rtPlusCommand;    // "Commande RT+": used only with a RadioText command
    QByteArray rtPlusSeparator = " - ";
    RtPlusOrder rtPlusOrder = RtPlusOrder::ArtistFirst;
    bool operator==(const EncoderProfile&) const = default;
};

// A named profile offered in the list of presets.
struct EncoderPreset {
    QByteArray name; // Windows-1252, shown in the list
    QByteArray titleCommand;
    EncoderProfile profile;
};

// The presets, the program's generic form first.
QList<EncoderPreset> encoderPresets();

// The settings texts of the choices, and back (nothing for an unknown text).
QByteArray characterSetName(CharacterSet set);
std::optional<CharacterSet> characterSetFromName(const QByteArray& name);
QByteArray lineEndName(LineEnd lineEnd);
std::optional<LineEnd> lineEndFromName(const QByteArray& name);
QByteArray rtPlusOrderName(RtPlusOrder order);
std::optional<RtPlusOrder> rtPlusOrderFromName(const QByteArray& name);

// Reads section "Encodeur": a missing key or an unknown choice gives the default.
EncoderProfile readEncoderProfile(const IniFile& file);
// Writes every key of section "Encodeur" (an unknown choice read before is replaced); raises EIniWrite.
void writeEncoderProfile(IniFile& file, const EncoderProfile& profile);
