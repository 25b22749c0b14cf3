#pragma once
// The behaviour of the "Encodeur" page: the encoder profile being edited, its presets, and the exact bytes the
// current title produces with it. Setting the profile hands it to the title flow and saves it in section
// "Encodeur", unless the program state says the stored settings are being applied. Runs on the window's
// thread without a window; the page widget binds its controls to it. Only settings writes raise (EIniWrite).

#include "serial/encoderprofile.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class IniFile;
class PageTitrageState;
class ProgramState;

class EncoderPage : public QObject {
    Q_OBJECT

public:
    // One line as it leaves: readable text (line end shown as <CR>/<LF>) and its bytes in hexadecimal.
    struct WireLine {
        QByteArray text;
        QByteArray hex;
    };

    // titling, settings and state must outlive the page.
    EncoderPage(PageTitrageState& titling, IniFile& settings, const ProgramState& state, QObject* parent = nullptr);

    const EncoderProfile& profile() const;
    void setProfile(const EncoderProfile& profile);
    // Start of the program: the stored profile, applied without saving.
    void restore(const IniFile& file);

    const QList<EncoderPreset>& presets() const { return presets_; }
    // Fills every field from preset index and sets the title command to the preset's; other indexes do nothing.
    void applyPreset(int index);

    // The lines the current title gives now (even with the port closed), and why none when none.
    QList<WireLine> wireLines() const;
    QByteArray withheld() const;

signals:
    // The profile, the title or anything that shapes the lines changed.
    void changed();

private:
    PageTitrageState& titling_;
    IniFile& settings_;
    const ProgramState& state_;
    QList<EncoderPreset> presets_ = encoderPresets();
};

// How one command line looks on the wire with format (exposed for tests).
EncoderPage::WireLine describeWireLine(const QByteArray& command, const LineFormat& format);
