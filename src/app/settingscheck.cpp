/*
 * Checks a settings file without loading it into the program. Run reads the raw bytes for a line
 * pass over section names, known keys and numbers. It then runs whole-file checks through file_,
 * an IniFile on the same path: line settings, encoder profile names, port, title source and status
 * server. Errors make the file unusable, while warnings name things the service can wait for. A
 * file that cannot be opened gives one error and nothing else.
 */
#include "app/settingscheck.h"

#include "app/listenaddress.h"
#include "core/inidocument.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "serial/builtinencoder.h"
#include "serial/comsettinglist.h"
#include "serial/encoderprofile.h"
#include "serial/stored_line_settings.h"
#include "titling/titlesourceaddress.h"

#include <QFile>
#include <QFileInfo>

namespace {

using settings::SettingKey;
using settings::SettingType;

QByteArray quoted(const QByteArray& text) {
    return "\xAB " + text + " \xBB";
}

QByteArray atLine(int number) {
    return " (ligne " + QByteArray::number(number) + ")";
}

bool isSection(const QByteArray& name) {
    for (const SettingKey& row : settings::Table)
        if (textrules::equalNoCase(name, row.section)) return true;
    return false;
}

// The row of key in section; a list's numbered keys ("Ligne 3") belong to the list's row.
const SettingKey* rowOf(const QByteArray& section, const QByteArray& key) {
    // Sections and keys match in any case. A list row whose key is K takes "K 3", but "K 0", "K x"
    // or a bare "K" match nothing.
    for (const SettingKey& row : settings::Table) {
        if (!textrules::equalNoCase(section, row.section)) continue;
        if (row.type != SettingType::List && textrules::equalNoCase(key, row.key)) return &row;
        const QByteArray prefix = QByteArray(row.key) + ' ';
        bool number = false;
        // toUInt gives 0 when it fails, so "> 0 && number" turns away both zero and text that is
        // not a number.
        if (row.type == SettingType::List && textrules::toUpperAscii(key).startsWith(textrules::toUpperAscii(prefix)) &&
            key.mid(prefix.size()).toUInt(&number) > 0 && number)
            return &row;
    }
    return nullptr;
}

class Checker {
public:
    explicit Checker(const QByteArray& path) : path_(path), file_(path) {}

    SettingsProblems Run();

private:
    void Lines(const QByteArray& bytes);
    void Line(const QByteArray& text, int number);
    void Value(const SettingKey& row, const QByteArray& value, int number);
    void PortLists();
    void EncoderChoices();
    void Port();
    void TitleSource();
    void Service();
    void error(const QByteArray& text) { problems_.errors.append(text); }
    void warning(const QByteArray& text) { problems_.warnings.append(text); }

    QByteArray path_;
    IniFile file_;
    QByteArray section_;
    // Starts false, so keys before any section header are skipped with no message.
    bool sectionKnown_ = false;
    SettingsProblems problems_;
};

SettingsProblems Checker::Run() {
    QFile file(QFile::decodeName(path_));
    if (!file.open(QIODevice::ReadOnly)) {
        error("Impossible de lire le fichier de param\xE8tres " + path_ + " : " + file.errorString().toLocal8Bit());
        return problems_;
    }
    Lines(file.readAll());
    PortLists();
    EncoderChoices();
    Port();
    TitleSource();
    Service();
    return problems_;
}

void Checker::Lines(const QByteArray& bytes) {
    QByteArray text = bytes;
    // CRLF is turned into LF before any lone CR, or each CRLF would count as two lines and push
    // the numbers in the messages.
    text.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        Line(lines[i].trimmed(), i + 1);
}

void Checker::Line(const QByteArray& text, int number) {
    if (text.isEmpty() || text.startsWith(';')) return;
    // "[name]" sets the current section; an unknown one is reported once here, and the keys under
    // it are skipped.
    if (text.startsWith('[') && text.endsWith(']')) {
        section_ = text.mid(1, text.size() - 2).trimmed();
        sectionKnown_ = isSection(section_);
        if (!sectionKnown_) error("Section inconnue " + quoted(section_) + atLine(number));
        return;
    }
    const qsizetype equal = text.indexOf('=');
    // Covers both no "=" (-1) and an empty key such as "=x" (0).
    if (equal <= 0) {
        error("Ligne incomprise" + atLine(number) + " : ni section ni \xAB cl\xE9=valeur \xBB");
        return;
    }
    if (!sectionKnown_) return; // told once with its section
    const QByteArray key = text.left(equal).trimmed();
    const SettingKey* row = rowOf(section_, key);
    if (!row)
        error("Cl\xE9 inconnue " + quoted(key) + " dans la section " + quoted(section_) + atLine(number));
    else
        Value(*row, IniDocument::readBackValue(text.mid(equal + 1)), number);
}

void Checker::Value(const SettingKey& row, const QByteArray& value, int number) {
    const bool integer = row.type == SettingType::Integer || row.type == SettingType::Boolean;
    // Two parses with different defaults tell a number from text. If the text is read as a number,
    // both give it ("12" gives 12 twice); if a parse falls back to its default, they differ ("abc"
    // gives 1 and 0). Booleans are checked the same way.
    if (integer && ParseInteger(value, 1) != ParseInteger(value, 0))
        error("Valeur incorrecte " + quoted(value) + " pour " + quoted(row.key) + " : un nombre est attendu" +
              atLine(number));
}

// Each line setting must be one the port's list offers.
void Checker::PortLists() {
    for (const auto& [key, property] : StoredLineSettings) {
        const QByteArray value = settings::read(file_, key);
        ComSettingList list;
        list.SetComProperty(property);
        // IndexOfNoCase gives -1 when the value, in any case, is not among what the list offers
        // for that line property.
        if (list.IndexOfNoCase(value) < 0)
            error("Valeur incorrecte " + quoted(value) + " pour " + quoted(key.key()) + " de la section " +
                  quoted(key.section()));
    }
}

// The encoder profile's choices: a value the program does not know would be read as the default.
void Checker::EncoderChoices() {
    const auto check = [this](const settings::TextSetting& key, bool known, const QByteArrayList& names) {
        if (known) return;
        error("Valeur incorrecte " + quoted(settings::read(file_, key)) + " pour " + quoted(key.key()) +
              " de la section " + quoted(key.section()) + " : " + names.join(", ") + " attendu");
    };
    using CS = CharacterSet;
    // A choice is accepted when its name parser gives a value; the message lists the names it
    // accepts.
    check(settings::CharacterSetKey, characterSetFromName(settings::read(file_, settings::CharacterSetKey)).has_value(),
          {characterSetName(CS::Windows1252), characterSetName(CS::Rds), characterSetName(CS::Utf8)});
    check(settings::LineEndKey, lineEndFromName(settings::read(file_, settings::LineEndKey)).has_value(),
          {lineEndName(LineEnd::CrLf), lineEndName(LineEnd::Cr), lineEndName(LineEnd::Lf)});
    check(settings::RtPlusOrderKey, rtPlusOrderFromName(settings::read(file_, settings::RtPlusOrderKey)).has_value(),
          {rtPlusOrderName(RtPlusOrder::ArtistFirst), rtPlusOrderName(RtPlusOrder::TitleFirst)});
}

void Checker::Port() {
    const QByteArray port = settings::read(file_, settings::PortName);
    // The built-in encoder has no device to look for.
    if (BuiltInEncoder::IsEntry(port)) return;
    // A name without "/" is looked for under /dev: "ttyUSB0" becomes "/dev/ttyUSB0", while a path
    // is used as it is.
    const QByteArray device = port.contains('/') ? port : "/dev/" + port;
    if (!QFileInfo::exists(QFile::decodeName(device)))
        warning("Le port " + quoted(port) + " n'existe pas (" + device + ") : le service l'attendra");
}

void Checker::TitleSource() {
    const QByteArray source = settings::read(file_, settings::TitleSource);
    if (source.isEmpty()) {
        warning("Aucune source de titres (\xAB Source \xBB de la section \xAB Titrage \xBB)");
        return;
    }
    // Only a file source is looked for on disk.
    if (titleSourceKind(source) == TitleSourceKind::File && !QFileInfo::exists(QFile::decodeName(source)))
        warning("Le fichier de titres " + quoted(source) + " n'existe pas : le service l'attendra");
}

void Checker::Service() {
    const QByteArray address = settings::read(file_, settings::ListenAddress);
    const bool token = !settings::read(file_, settings::Token).isEmpty();
    // An empty address returns before the permission test, so a token in such a file is not warned
    // about.
    if (address.isEmpty()) return;
    const std::optional<ListenAddress> listen = parseListenAddress(address);
    if (!listen)
        error("Adresse d'\xE9"
              "coute incorrecte " +
              quoted(address) + " : attendu h\xF4te:port, par exemple 127.0.0.1:8642");
    else if (!listen->loopback() && !token)
        error("L'adresse d'\xE9"
              "coute " +
              quoted(address) + " est joignable depuis le r\xE9seau : un \xAB Jeton \xBB est obligatoire");
    // Only the world-read bit is tested; group read is not.
    if (token && (QFileInfo(QFile::decodeName(path_)).permissions() & QFileDevice::ReadOther))
        warning("Le fichier contient le jeton et tout le monde peut le lire : chmod o-r " + path_);
}

} // namespace

SettingsProblems CheckSettingsFile(const QByteArray& path) {
    // A new Checker for each call, so problems never carry over from one file to the next.
    return Checker(path).Run();
}
