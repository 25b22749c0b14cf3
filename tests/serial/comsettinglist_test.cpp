// Setting lists: entries per setting, selection rules, and the user's choice applied to the port before
// OnChange, on the behaviour and through the drop-down control.

#include "serial/comsettinglist.h"
#include "serial/ecomport.h"
#include "serial/widgets/tcomcombobox.h"
#include "support/failing_device.h"
#include "support/simulated_port.h"

namespace {

using testsupport::DeviceOp;

// Each setting gets a fresh list with a fixed port lister, so the port entries come from that
// lister and not from the machine. With no port attached, the test expects index 0 whenever there
// are entries, and -1 for cpNone, whose entry list is empty.
TEST(ComSettingList, EntriesFollowTheSettingAndTheFirstIsSelectedWithoutAPort) {
    struct Row {
        TComProperty property;
        QByteArrayList items;
    };
    // The baud rate row takes its expected entries from BaudRateTexts() itself, so it checks that
    // the list keeps that function's entries and order rather than a separate table.
    const Row rows[] = {
        {cpNone, {}},
        {cpPort, {"/dev/ttyS1", "/dev/ttyUSB0"}},
        {cpBaudRate, BaudRateTexts()},
        {cpDataBits, {"5", "6", "7", "8"}},
        {cpStopBits, {"1", "1.5", "2"}},
        {cpParity, {"Aucune", "Impaire", "Paire", "Marque", "Espace"}},
        {cpFlowControl, {"Mat\xE9riel", "Logiciel", "Aucun", "Personnalis\xE9"}},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE tags any failure with the numeric setting, so a failing row can be told
        // apart inside the loop.
        SCOPED_TRACE(int(row.property));
        ComSettingList list;
        // The lister is set before SetComProperty because the port entries are read when the
        // setting is set, as the case-insensitivity test below shows.
        list.PortLister = [] { return QByteArrayList{"/dev/ttyS1", "/dev/ttyUSB0"}; };
        list.SetComProperty(row.property);
        EXPECT_EQ(list.Items(), row.items);
        EXPECT_EQ(list.ItemIndex(), row.items.isEmpty() ? -1 : 0);
    }
}

// The port is given values other than each list's first entry, so a matching selection can only
// come from the port and not from the first-entry rule.
TEST(ComSettingList, WithAPortTheEntryOfThePortsValueIsSelected) {
    TComPort port;
    port.SetBaudRate(br19200);
    port.Parity().SetBits(prMark);
    port.FlowControl().SetControlRTS(rtsEnable); // no named mode: "Personnalisé"
    struct Row {
        TComProperty property;
        QByteArray text;
    };
    // In the cpPort row, the lister offers a single name that differs from the port's own, so
    // nothing is selected and Text() is empty.
    for (const Row& row :
         {Row{cpBaudRate, "19200"}, Row{cpParity, "Marque"}, Row{cpFlowControl, "Personnalis\xE9"}, Row{cpPort, ""}}) {
        ComSettingList list;
        list.PortLister = [] { return QByteArrayList{"/dev/ttyS0"}; };
        // The port is attached before the setting is chosen; the selection is taken from the
        // port's value at the moment SetComProperty runs.
        list.SetComPort(&port);
        list.SetComProperty(row.property);
        EXPECT_EQ(list.Text(), row.text); // no entry is named "COM1"
    }
}

TEST(ComSettingList, TextIsReadAndWrittenIgnoringCase) {
    ComSettingList list;
    list.SetComProperty(cpParity);
    // Lookup ignores case, and Text() then returns the entry's own spelling, not the text that was
    // passed in.
    list.SetText("PAIRE");
    EXPECT_EQ(list.Text(), "Paire");
    // A text that matches no entry leaves the previous selection in place rather than clearing it.
    list.SetText("sans");
    EXPECT_EQ(list.Text(), "Paire");
    // Index -1 is the way to clear the selection; Text() is then empty.
    list.SetItemIndex(-1);
    EXPECT_EQ(list.Text(), "");
    list.SetComProperty(cpPort); // the port list is read when the setting is set, not later
    const QByteArrayList first = list.Items();
    // Replacing the lister after the setting was chosen leaves Items() unchanged; only
    // RefreshPorts reads the lister again, as the later tests show.
    list.PortLister = [] { return QByteArrayList{"/dev/ttyNEW"}; };
    EXPECT_EQ(list.Items(), first);
}

// The list points to the port but does not own it. The test expects it to notice the port's
// destruction, drop the pointer, and fall back to the first entry, "1" for stop bits.
TEST(ComSettingList, ADestroyedPortIsForgottenAndTheFirstEntrySelected) {
    ComSettingList list;
    auto port = std::make_unique<TComPort>();
    port->SetStopBits(sbTwoStopBits);
    list.SetComPort(port.get());
    list.SetComProperty(cpStopBits);
    ASSERT_EQ(list.Text(), "2");
    // Destroying the port through the unique_ptr is the only event here; nothing is said to the
    // list directly.
    port.reset();
    EXPECT_EQ(list.ComPort(), nullptr);
    EXPECT_EQ(list.Text(), "1");
}

// The fixture links a combo box to the simulated port's baud rate with AutoApply on. OnChange
// records the port's baud rate at the moment of the call, so the recorded text shows whether the
// port had already changed before OnChange ran.
class ComComboBoxTest : public testsupport::SimulatedPort {
protected:
    void SetUp() override {
        SimulatedPort::SetUp();
        combo.SetComPort(&port);
        combo.SetComProperty(cpBaudRate);
        combo.List().AutoApply = true;
        combo.List().OnChange = [this] { changes.append(BaudRateToText(port.BaudRate())); };
    }
    TComComboBox combo;
    QByteArrayList changes;
};

// Changes made by the program through SetText or setCurrentIndex move the shown entry, but the
// port keeps 9600 and OnChange never fires. Only the activated signal counts as a user's choice.
TEST_F(ComComboBoxTest, TheProgramsSelectionWritesNothingAndNotifiesNothing) {
    ASSERT_EQ(combo.currentText(), "9600");
    combo.SetText("38400");
    EXPECT_EQ(combo.currentText(), "38400");
    combo.setCurrentIndex(combo.findText("110"));
    EXPECT_EQ(port.BaudRate(), br9600);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ComComboBoxTest, AUsersChoiceReachesTheOpenDeviceBeforeOnChange) {
    port.Open();
    combo.setCurrentIndex(combo.findText("57600"));
    // Emitting activated stands in for a user's click; the setCurrentIndex call before it makes
    // the shown entry agree with the index that is passed.
    emit combo.activated(combo.currentIndex());
    EXPECT_EQ(port.BaudRate(), br57600);
    // lineSettings() is what the simulated device received, so this shows the value reached the
    // open device and not just the TComPort object.
    EXPECT_EQ(sim.lineSettings().baudRate, 57600);
    EXPECT_EQ(changes, QByteArrayList{"57600"});
    EXPECT_EQ(combo.List().Selected().BaudRate, br57600);
}

// The device refuses line settings with EINVAL. The test expects one error sent to the application
// handler as CE_SetStateFailed carrying EINVAL, no OnChange, and both the combo and the TComPort
// left on 4800 even though the device refused it.
TEST_F(ComComboBoxTest, AChoiceTheDeviceRefusesRaisesAndSkipsOnChange) {
    port.Open();
    QByteArrayList errors;
    setApplicationErrorHandler([&](const AppError& e) { errors.append(e.Message()); });
    failures[DeviceOp::LineSettings] = EINVAL;
    emit combo.activated(combo.findText("4800"));
    // The handler is cleared before errors goes out of scope, so the lambda's reference to it does
    // not outlive the test.
    setApplicationErrorHandler({});
    EXPECT_EQ(errors, QByteArrayList{EComPort(CE_SetStateFailed, EINVAL).Message()});
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(combo.currentText(), "4800");
    EXPECT_EQ(port.BaudRate(), br4800);
}

TEST(ComComboBox, ShowsTheTextFormsAsTheUserReadsThem) {
    TComComboBox combo;
    combo.SetComProperty(cpFlowControl);
    // The list's byte entries appear in the combo as QStrings, compared here with UTF-8 literals.
    EXPECT_EQ(combo.itemText(0), QString::fromUtf8("Matériel"));
    EXPECT_EQ(combo.itemText(3), QString::fromUtf8("Personnalisé"));
    EXPECT_FALSE(combo.isEditable());
    // Deleting through the list shows in the combo: the count drops to 3 and, with the selected
    // entry gone, the index becomes -1 instead of moving to a neighbouring entry.
    combo.List().DeleteItem(0);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
}

// The machine's ports change while the program runs: the list follows, and the entry the user chose stays
// chosen and listed even while its device is away.
TEST(ComSettingList, RefreshedPortsKeepTheChosenEntryEvenWhenItsDeviceIsGone) {
    // The lister and the caption function capture machine by reference, so reassigning it stands
    // for devices being plugged in and out between refreshes.
    QByteArrayList machine{"/dev/ttyS0", "/dev/ttyUSB0"};
    ComSettingList list;
    list.PortLister = [&] { return machine; };
    // Only path-like entries missing from machine are marked absent; entries not starting with
    // '/', such as the added simulator entry, are never marked.
    list.PortCaptions = [&](const QByteArrayList& entries) {
        QByteArrayList captions;
        for (const QByteArray& e : entries)
            captions.append(machine.contains(e) || !e.startsWith('/') ? e : e + " (absent)");
        return captions;
    };
    list.SetComProperty(cpPort);
    list.AddItem("Simulateur RDS");
    // Selects "/dev/ttyUSB0", the second port.
    list.SetItemIndex(1);
    int itemsChanged = 0;
    QObject::connect(&list, &ComSettingList::itemsChanged, [&] { ++itemsChanged; });

    list.RefreshPorts();
    EXPECT_EQ(itemsChanged, 0) << "nothing changed: the control is left alone";

    machine = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"};
    list.RefreshPorts();
    // The new device goes after the existing ports but before the entry added by hand, and the
    // selection follows the entry's text, not its index.
    EXPECT_EQ(list.Items(), (QByteArrayList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "Simulateur RDS"}));
    EXPECT_EQ(list.Text(), "/dev/ttyUSB0");
    EXPECT_EQ(itemsChanged, 1);

    machine = {"/dev/ttyS0", "/dev/ttyACM0"}; // the chosen adapter is unplugged
    list.RefreshPorts();
    // Once unplugged, the chosen entry stays listed and selected; only its caption changes.
    EXPECT_EQ(list.Text(), "/dev/ttyUSB0");
    EXPECT_EQ(list.Caption(list.ItemIndex()), "/dev/ttyUSB0 (absent)");
    EXPECT_TRUE(list.Items().contains("Simulateur RDS"));

    machine = {"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB0"}; // and plugged in again
    list.RefreshPorts();
    EXPECT_EQ(list.Text(), "/dev/ttyUSB0");
    EXPECT_EQ(list.Caption(list.ItemIndex()), "/dev/ttyUSB0");

    // With the selection moved to index 0, "/dev/ttyUSB0" is no longer chosen, so the next refresh
    // may drop it.
    list.SetItemIndex(0);
    machine = {"/dev/ttyACM0"}; // an entry nobody chose goes with its device
    list.RefreshPorts();
    // Expected order: the remaining device, the hand-added entry, then the chosen "/dev/ttyS0",
    // kept at the end although its device is gone.
    EXPECT_EQ(list.Items(), (QByteArrayList{"/dev/ttyACM0", "Simulateur RDS", "/dev/ttyS0"}));
    EXPECT_EQ(list.Text(), "/dev/ttyS0");
}

// The combo shows captions while list.Text() keeps the raw entry. A refresh that adds a device at
// the front moves the indices but keeps the same entry selected in both.
TEST(ComSettingList, TheControlShowsCaptionsAndARefreshKeepsItsSelection) {
    QByteArrayList machine{"/dev/serial/by-id/usb-A", "/dev/ttyS0"};
    ComSettingList list;
    list.PortLister = [&] { return machine; };
    list.PortCaptions = [](const QByteArrayList& entries) {
        QByteArrayList captions;
        for (const QByteArray& e : entries)
            captions.append("[" + e + "]");
        return captions;
    };
    list.SetComProperty(cpPort);
    TComComboBox box(&list);
    list.SetItemIndex(1);
    EXPECT_EQ(box.currentText(), "[/dev/ttyS0]");
    // Prepending puts the new device before the selected one, so keeping the old index would
    // select the wrong entry.
    machine.prepend("/dev/ttyACM0");
    list.RefreshPorts();
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "[/dev/ttyACM0]");
    EXPECT_EQ(box.currentText(), "[/dev/ttyS0]");
    EXPECT_EQ(list.Text(), "/dev/ttyS0");
}

} // namespace
