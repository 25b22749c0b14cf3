/*
 * Links the encoder settings page to the shared titling state and the settings file. The
 * constructor forwards each titling signal that shapes the title's lines to changed, so the page
 * reads wireLines and withheld again. setProfile updates the titling state and writes the settings
 * unless ChargementEnCours is set, while restore only loads a profile from a file. applyPreset
 * applies a preset's profile and title command, then calls Com_CommandeChange. describeWireLine
 * shows each line as readable text and as the hex of the bytes sent.
 */
#include "titling/encoderpage.h"

#include "core/inifile.h"
#include "core/programstate.h"
#include "titling/pagetitragestate.h"

EncoderPage::EncoderPage(PageTitrageState& titling, IniFile& settings, const ProgramState& state, QObject* parent)
    : QObject(parent), titling_(titling), settings_(settings), state_(state) {
    // Whatever shapes the title's lines changes what the page shows.
    connect(&titling_, &PageTitrageState::currentTitleChanged, this, &EncoderPage::changed);
    connect(&titling_, &PageTitrageState::prefixChanged, this, &EncoderPage::changed);
    connect(&titling_, &PageTitrageState::optionsChanged, this, &EncoderPage::changed);
    connect(&titling_, &PageTitrageState::commandChanged, this, &EncoderPage::changed);
    connect(&titling_, &PageTitrageState::profileChanged, this, &EncoderPage::changed);
}

const EncoderProfile& EncoderPage::profile() const {
    return titling_.Profile();
}

void EncoderPage::setProfile(const EncoderProfile& profile) {
    titling_.setProfile(profile);
    // Only while stored settings are applied; an edit made while an exchange runs is still the user's.
    if (!state_.ChargementEnCours) writeEncoderProfile(settings_, profile);
}

void EncoderPage::restore(const IniFile& file) {
    // Unlike setProfile, this never writes the profile back to the settings.
    titling_.setProfile(readEncoderProfile(file));
}

void EncoderPage::applyPreset(int index) {
    // Out-of-range indexes, -1 among them, change nothing.
    if (index < 0 || index >= presets_.size()) return;
    const EncoderPreset& preset = presets_.at(index);
    setProfile(preset.profile);
    titling_.setCommand(preset.titleCommand);
    titling_.Com_CommandeChange();
}

QList<EncoderPage::WireLine> EncoderPage::wireLines() const {
    QList<WireLine> lines;
    for (const QByteArray& command : titling_.currentTitleLines().lines)
        lines.append(describeWireLine(command, profile().format));
    return lines;
}

QByteArray EncoderPage::withheld() const {
    return titling_.currentTitleLines().withheld;
}

EncoderPage::WireLine describeWireLine(const QByteArray& command, const LineFormat& format) {
    const QByteArray bytes = encodeLine(command, format);
    QByteArray end = lineEndBytes(format.lineEnd);
    // The line end is spelled out as <CR> and <LF> marks so the text column shows it. The hex
    // column shows the encoded bytes as space-separated upper-case pairs.
    end.replace('\r', "<CR>").replace('\n', "<LF>");
    return {foldToCharacterSet(command, format.characterSet) + end, bytes.toHex(' ').toUpper()};
}
