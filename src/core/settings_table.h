#pragma once
// Every key of the settings file in one place: its section, name, type and default, with typed read and write
// over IniFile. Code and tests name a key by its constant here, never by its spelling, so a typo cannot
// lose a setting. A key's type is part of its constant's type: reading an integer key as text does not compile.

#include "core/inifile.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace settings {

enum class SettingType {
    Integer,
    Boolean,
    Text,
    FramedText, // stored between two "þ" (byte FE) so that leading and trailing blanks survive
    List,       // numbered keys: key + " " + n, n from 1
};

// One row of the table. The default is the value's text form as it would stand in the file; an empty default
// of an integer key means the caller computes it (the window's size and position).
struct SettingKey {
    const char* section;
    const char* key;
    SettingType type;
    const char* defaultValue;
};

template <SettingType Type> struct Setting {
    constexpr Setting(const char* section, const char* key, const char* defaultValue = "")
        : row{section, key, Type, defaultValue} {}
    QByteArray section() const { return row.section; }
    QByteArray key() const { return row.key; }
    QByteArray defaultText() const { return row.defaultValue; }
    SettingKey row;
};

using IntegerSetting = Setting<SettingType::Integer>;
using BooleanSetting = Setting<SettingType::Boolean>;
using TextSetting = Setting<SettingType::Text>;
using FramedTextSetting = Setting<SettingType::FramedText>;
using ListSetting = Setting<SettingType::List>;

// Sections.
inline constexpr const char* General = "G\xE9n\xE9ral";
inline constexpr const char* Titling = "Titrage";
inline constexpr const char* Com = "COM";
inline constexpr const char* Stream = "Flux";
inline constexpr const char* Commands = "Commandes";
inline constexpr const char* Event = "Ev\xE9nement";
inline constexpr const char* Announcement = "Annonce";
inline constexpr const char* Encoder = "Encodeur";
inline constexpr const char* Service = "Service";

// "Général": the main window (size and position default to the caller's computation).
inline constexpr IntegerSetting WindowWidth{General, "Largeur"};
inline constexpr IntegerSetting WindowHeight{General, "Hauteur"};
inline constexpr IntegerSetting WindowLeft{General, "Gauche"};
inline constexpr IntegerSetting WindowTop{General, "Haut"};
inline constexpr IntegerSetting OuterPage{General, "Onglet", "0"};
inline constexpr IntegerSetting InnerPage{General, "Onglet RDS", "0"};
// The copy starts with the user's session (an XDG autostart entry kept in agreement).
inline constexpr BooleanSetting SessionStart{General, "D\xE9marrer avec la session", "0"};

// "Titrage": the title source, prefix and the four normaliser options.
inline constexpr TextSetting TitleSource{Titling, "Source"};
// For a now-playing address: the poll interval in seconds (1 to 300), the JSON field path ("" for a text
// answer), and the Icecast mount point ("" unless the address is an Icecast server's).
inline constexpr IntegerSetting PollInterval{Titling, "Intervalle", "5"};
inline constexpr TextSetting SourceField{Titling, "Champ"};
inline constexpr TextSetting MountPoint{Titling, "Point de montage"};
inline constexpr FramedTextSetting TitlePrefix{Titling, "Prefixe"};
inline constexpr BooleanSetting UpperCase{Titling, "Majuscules", "1"};
inline constexpr BooleanSetting NoAccents{Titling, "Accents", "1"};
inline constexpr BooleanSetting CleanUp{Titling, "Nettoyer", "1"};
inline constexpr BooleanSetting Truncate{Titling, "Tronquer", "1"};

// "COM": the command template and the serial port.
inline constexpr FramedTextSetting CommandTemplate{Com, "Commande", "PS_TEXT"};
inline constexpr TextSetting PortName{Com, "Port", "COM1"};
inline constexpr TextSetting BaudRate{Com, "Vitesse", "9600"};
inline constexpr TextSetting DataBits{Com, "Bits", "8"};
inline constexpr TextSetting Parity{Com, "Parit\xE9", "Aucune"};
inline constexpr TextSetting StopBits{Com, "Bits d'arr\xEAt", "1"};
inline constexpr TextSetting FlowControl{Com, "Contr\xF4le flux", "Personnalis\xE9"};
inline constexpr IntegerSetting SendDelay{Com, "Retard", "0"};
inline constexpr IntegerSetting ResponseTimeout{Com, "D\xE9lai", "100"};
inline constexpr BooleanSetting ResponseWaitOff{Com, "D\xE9lai OFF", "0"};
inline constexpr BooleanSetting PortOpen{Com, "Etat", "0"};

// "Flux": the stream name.
inline constexpr TextSetting StreamName{Stream, "Nom"};

// The command lists, the trigger text and its option.
inline constexpr ListSetting BatchCommands{Commands, "Ligne"};
inline constexpr ListSetting OpeningCommands{Event, "Ligne ouverture"};
inline constexpr ListSetting ClosingCommands{Event, "Ligne fermeture"};
// "\xE9" ends where the next literal starts: "\xE9" "c" is é then c, not one byte 0xE9C.
inline constexpr TextSetting TriggerText{Event, "Texte d\xE9"
                                                "clencheur"};
inline constexpr BooleanSetting SendTitles{Event, "Titrer", "1"};

// "Annonce": the announcement file and its start and stop commands.
inline constexpr TextSetting AnnouncementFile{Announcement, "Fichier"};
inline constexpr TextSetting AnnouncementStart{Announcement, "Ouverture"};
inline constexpr TextSetting AnnouncementStop{Announcement, "Fermeture"};

// "Encodeur": the encoder profile. The three choice keys hold one of the texts listed with them; an unknown
// text reads as the default.
inline constexpr TextSetting CharacterSetKey{Encoder, "Jeu de caract\xE8res", "Windows-1252"}; // RDS, UTF-8
inline constexpr TextSetting LineEndKey{Encoder, "Fin de ligne", "CRLF"};                      // CR, LF
inline constexpr FramedTextSetting RadioTextCommand{Encoder, "Commande RadioText"};
inline constexpr FramedTextSetting RtPlusCommand{Encoder, "Commande RT+"};
inline constexpr FramedTextSetting RtPlusSeparator{Encoder, "S\xE9parateur RT+", " - "};
inline constexpr TextSetting RtPlusOrderKey{Encoder, "Ordre RT+", "Artiste - Titre"}; // Titre - Artiste

// "Service": the status server over HTTP, off while no listen address is set ("127.0.0.1:8642"; an address
// other than loopback is refused without a token), and the bearer token every request must then carry.
inline constexpr TextSetting ListenAddress{Service, "Adresse d'\xE9"
                                                    "coute"};
inline constexpr TextSetting Token{Service, "Jeton"};

// Groups that are restored or saved together, in the order they are read and written.
inline constexpr std::array<BooleanSetting, 4> TitleOptions{UpperCase, NoAccents, CleanUp, Truncate};

// Every key, in the order the start of the program restores them (the port's open state, read after the
// restore proper, last).
inline constexpr std::array<SettingKey, 44> Table{
    WindowWidth.row,
    WindowHeight.row,
    WindowLeft.row,
    WindowTop.row,
    OuterPage.row,
    InnerPage.row,
    TitleSource.row,
    PollInterval.row,
    SourceField.row,
    MountPoint.row,
    StreamName.row,
    BatchCommands.row,
    OpeningCommands.row,
    ClosingCommands.row,
    TriggerText.row,
    SendTitles.row,
    CommandTemplate.row,
    PortName.row,
    BaudRate.row,
    DataBits.row,
    Parity.row,
    StopBits.row,
    FlowControl.row,
    SendDelay.row,
    ResponseTimeout.row,
    ResponseWaitOff.row,
    AnnouncementFile.row,
    AnnouncementStart.row,
    AnnouncementStop.row,
    TitlePrefix.row,
    UpperCase.row,
    NoAccents.row,
    CleanUp.row,
    Truncate.row,
    CharacterSetKey.row,
    LineEndKey.row,
    RadioTextCommand.row,
    RtPlusCommand.row,
    RtPlusSeparator.row,
    RtPlusOrderKey.row,
    SessionStart.row,
    ListenAddress.row,
    Token.row,
    PortOpen.row,
};

// Reading. A missing file, section or key gives the table's default (or the given one).
qint32 read(const IniFile& file, const IntegerSetting& setting);
qint32 read(const IniFile& file, const IntegerSetting& setting, qint32 fallback);
bool read(const IniFile& file, const BooleanSetting& setting);
QByteArray read(const IniFile& file, const TextSetting& setting);
// Every "þ" removed from the value.
QByteArray read(const IniFile& file, const FramedTextSetting& setting);
// Lines up to the first empty or missing number.
QList<QByteArray> read(const IniFile& file, const ListSetting& setting);

// Writing; a failure raises EIniWrite.
void write(IniFile& file, const IntegerSetting& setting, qint32 value);
void write(IniFile& file, const BooleanSetting& setting, bool value);
void write(IniFile& file, const TextSetting& setting, const QByteArray& value);
// Stored as "þ" + value + "þ".
void write(IniFile& file, const FramedTextSetting& setting, const QByteArray& value);
// Replaces the whole list: the blank lines are dropped and the rest renumbered from 1.
void write(IniFile& file, const ListSetting& setting, const QList<QByteArray>& lines);
// Several integer keys of one section in one replacement of the file, in the given order.
void write(IniFile& file, const QList<std::pair<IntegerSetting, qint32>>& values);

} // namespace settings
