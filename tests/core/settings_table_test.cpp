// The settings table on real files: every key comes back as written, a missing key gives its default, framed
// texts keep their blanks, and no two rows name the same key.

#include "core/settings_table.h"
#include "core/text.h"
#include "support/ini_fixture.h"

#include <QSet>

namespace {

using settings::SettingKey;
using settings::SettingType;

// The window's size and position have no default of their own: the caller gives one.
constexpr qint32 kCallersDefault = -7;

bool defaultFromCaller(const SettingKey& row) {
    return row.type == SettingType::Integer && QByteArray(row.defaultValue).isEmpty();
}

// The typed reader of a row, chosen by its type; the value in text form (a list's lines joined by LF).
QByteArray readAsText(const IniFile& ini, const SettingKey& row) {
    switch (row.type) {
    case SettingType::Integer: {
        const settings::IntegerSetting s{row.section, row.key, row.defaultValue};
        return QByteArray::number(defaultFromCaller(row) ? settings::read(ini, s, kCallersDefault)
                                                         : settings::read(ini, s));
    }
    case SettingType::Boolean:
        return settings::read(ini, settings::BooleanSetting{row.section, row.key, row.defaultValue}) ? "1" : "0";
    case SettingType::Text:
        return settings::read(ini, settings::TextSetting{row.section, row.key, row.defaultValue});
    case SettingType::FramedText:
        return settings::read(ini, settings::FramedTextSetting{row.section, row.key, row.defaultValue});
    case SettingType::List:
        return settings::read(ini, settings::ListSetting{row.section, row.key}).join('\n');
    }
    return {};
}

// The typed writer of a row, with the value in the form readAsText gives.
void writeFromText(IniFile& ini, const SettingKey& row, const QByteArray& value) {
    switch (row.type) {
    case SettingType::Integer:
        return settings::write(ini, settings::IntegerSetting{row.section, row.key}, value.toInt());
    case SettingType::Boolean:
        return settings::write(ini, settings::BooleanSetting{row.section, row.key}, value == "1");
    case SettingType::Text:
        return settings::write(ini, settings::TextSetting{row.section, row.key}, value);
    case SettingType::FramedText:
        return settings::write(ini, settings::FramedTextSetting{row.section, row.key}, value);
    case SettingType::List:
        return settings::write(ini, settings::ListSetting{row.section, row.key}, value.split('\n'));
    }
}

// A value of the row's type that differs from its default, so that reading the default back cannot pass.
QByteArray sampleFor(const SettingKey& row) {
    switch (row.type) {
    case SettingType::Integer:
        return QByteArray::number(ParseInteger(row.defaultValue, 0) + 37);
    case SettingType::Boolean:
        return ParseInteger(row.defaultValue, 0) ? "0" : "1";
    case SettingType::Text:
        return QByteArray(row.key) + " \xE9t\xE9";
    case SettingType::FramedText: // the blanks around survive only between the two "þ"
        return " " + QByteArray(row.key) + " \xE9t\xE9 ";
    case SettingType::List:
        return QByteArray(row.key) + " 1\n" + row.key + " 2";
    }
    return {};
}

QByteArray defaultFor(const SettingKey& row) {
    if (defaultFromCaller(row)) return QByteArray::number(kCallersDefault);
    return row.type == SettingType::List ? QByteArray() : QByteArray(row.defaultValue);
}

} // namespace

class SettingsTable : public IniFileTest {};

TEST_F(SettingsTable, NoTwoRowsNameTheSameKey) {
    QSet<QByteArray> seen;
    for (const SettingKey& row : settings::Table) {
        // Names match without regard to case in the file, so the check does too.
        const QByteArray name = textrules::toUpperAscii(QByteArray(row.section) + '\n' + row.key);
        EXPECT_FALSE(seen.contains(name)) << row.section << " / " << row.key;
        seen.insert(name);
    }
}

// A list's numbered keys ("Ligne 1") must not be taken for, nor be deleted with, another key of its section:
// the save deletes every key that begins with the list's prefix.
TEST_F(SettingsTable, NoKeyBeginsWithTheNameOfAListOfItsSection) {
    for (const SettingKey& list : settings::Table) {
        if (list.type != SettingType::List) continue;
        for (const SettingKey& row : settings::Table) {
            if (&row == &list || QByteArray(row.section) != list.section) continue;
            EXPECT_FALSE(QByteArray(row.key).startsWith(QByteArray(list.key) + ' '))
                << row.key << " would be deleted by the save of " << list.key;
            EXPECT_FALSE(row.type != SettingType::List && QByteArray(row.key).startsWith(list.key))
                << row.key << " would be deleted by the save of " << list.key;
        }
    }
}

TEST_F(SettingsTable, EveryKeyComesBackAsWrittenThroughTheFile) {
    IniFile ini(path());
    for (const SettingKey& row : settings::Table)
        writeFromText(ini, row, sampleFor(row));
    const IniFile reread(path());
    for (const SettingKey& row : settings::Table)
        EXPECT_EQ(readAsText(reread, row), sampleFor(row)) << row.section << " / " << row.key;
}

TEST_F(SettingsTable, AMissingKeyGivesItsDefault) {
    writeContents("[Autre]\r\nCle=1\r\n");
    const IniFile ini(path());
    for (const SettingKey& row : settings::Table) {
        EXPECT_EQ(readAsText(ini, row), defaultFor(row)) << row.section << " / " << row.key;
    }
}

// The values the program relies on when the file is new: a wrong default changes the first start.
TEST_F(SettingsTable, DefaultsOfANewFile) {
    const IniFile ini(path());
    EXPECT_EQ(settings::read(ini, settings::CommandTemplate), "PS_TEXT");
    EXPECT_EQ(settings::read(ini, settings::PortName), "COM1");
    EXPECT_EQ(settings::read(ini, settings::ResponseTimeout), 100);
    EXPECT_EQ(settings::read(ini, settings::SendDelay), 0);
    EXPECT_EQ(settings::read(ini, settings::WindowWidth, 488), 488);
    EXPECT_TRUE(settings::read(ini, settings::UpperCase));
    EXPECT_TRUE(settings::read(ini, settings::SendTitles));
    EXPECT_FALSE(settings::read(ini, settings::PortOpen));
    EXPECT_FALSE(settings::read(ini, settings::ResponseWaitOff));
    EXPECT_EQ(contents(), "<missing>"); // reading creates nothing
}

TEST_F(SettingsTable, FramedTextsKeepTheirBlanksAndPlainTextsLoseThem) {
    IniFile ini(path());
    settings::write(ini, settings::CommandTemplate, "  PS_TEXT ");
    settings::write(ini, settings::TitlePrefix, " ");
    settings::write(ini, settings::StreamName, "  Radio  ");
    EXPECT_EQ(settings::read(ini, settings::CommandTemplate), "  PS_TEXT ");
    EXPECT_EQ(settings::read(ini, settings::TitlePrefix), " ");
    EXPECT_EQ(settings::read(ini, settings::StreamName), "Radio");
    EXPECT_EQ(contents(),
              "[COM]\r\nCommande=\xFE  PS_TEXT \xFE\r\n[Titrage]\r\nPrefixe=\xFE \xFE\r\n[Flux]\r\nNom=  Radio  \r\n");
}

TEST_F(SettingsTable, AListIsReplacedWholeWithoutItsBlankLines) {
    IniFile ini(path());
    settings::write(ini, settings::OpeningCommands, {"A", "B", "C", "D", "E"});
    settings::write(ini, settings::ClosingCommands, {"Z"});
    settings::write(ini, settings::OpeningCommands, {"A", "  ", "B"});
    EXPECT_EQ(settings::read(ini, settings::OpeningCommands), (QList<QByteArray>{"A", "B"}));
    EXPECT_EQ(settings::read(ini, settings::ClosingCommands), (QList<QByteArray>{"Z"}));
}

TEST_F(SettingsTable, IntegersOfOneSectionAreWrittenInTheGivenOrder) {
    IniFile ini(path());
    settings::write(ini, {{settings::WindowWidth, 640}, {settings::WindowTop, -3}, {settings::WindowLeft, 16}});
    EXPECT_EQ(contents(), "[G\xE9n\xE9ral]\r\nLargeur=640\r\nHaut=-3\r\nGauche=16\r\n");
}

// The table against a file written the Windows way: a misspelt key or section in the table reads a default
// instead of the stored value.
TEST_F(SettingsTable, ReadsTheKeysOfAFileWrittenOnWindows) {
    const IniFile ini(ONDALINE_TEST_DATA "/windows.ini");
    struct Row {
        SettingKey setting;
        QByteArray expected;
    };
    const Row rows[] = {
        {settings::WindowWidth.row, "640"},
        {settings::WindowHeight.row, "480"}, // 0x1E0
        {settings::WindowLeft.row, "32"},    // $20
        {settings::InnerPage.row, "2"},      // " 2" between quotes
        {settings::TitleSource.row, "/home/radio/Ondaline/Ondaline.txt"},
        {settings::TitlePrefix.row, "  Radio "},
        {settings::UpperCase.row, "1"}, // 2
        {settings::NoAccents.row, "0"},
        {settings::CommandTemplate.row, " PS_TEXT "},
        {settings::PortName.row, "COM3"},
        {settings::BaudRate.row, ""}, // "" between quotes, not the default
        {settings::DataBits.row, "\""},
        {settings::Parity.row, "'x\""},
        {settings::PortOpen.row, "1"},
        {settings::SendDelay.row, "-1"}, // $FFFFFFFF
        {settings::StreamName.row, "Radio \xFE Libre"},
        {settings::BatchCommands.row, "PS_TEXT=A\n  RT=B  "},
        {settings::OpeningCommands.row, "OUV1"},
        {settings::ClosingCommands.row, "FERM1"},
        {settings::TriggerText.row, "PUB"},
        {settings::SendTitles.row, "0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(readAsText(ini, row.setting), row.expected) << row.setting.section << " / " << row.setting.key;
}
