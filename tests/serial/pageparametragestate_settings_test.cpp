// The port page's settings: what the start sequence restores from the file, and what Com_PortChange writes.

#include "core/captions.h"
#include "core/settings_table.h"
#include "pageparametragestate_fixture.h"
#include "serial/ecomport.h"

namespace {

using testsupport::PageParametrageStateTest;

// The caption a cleared label is expected to show: the Undefined caption followed by one space.
// Com_PS.Caption is compared against it below.
const QByteArray undefined = QByteArray(captions::Undefined) + ' ';

// No file has been restored yet. The port list holds the two machine ports in order, then the
// built-in encoder's entry.
TEST_F(PageParametrageStateTest, ListsOfferTheirTextFormsAndThePortsFoundWithTheSimulatorLast) {
    EXPECT_EQ(page->Com_Port.Items(),
              (QByteArrayList{machine.path("ttyV0"), machine.path("ttyV1"), BuiltInEncoder::EntryName()}));
    // Sixteen baud entries before a restore. After a restore the first entry is "110", so
    // restoring removes one entry from the top.
    EXPECT_EQ(page->Com_Bps.Items().size(), 16);
    EXPECT_EQ(page->Com_Flux.Items(), (QByteArrayList{"Mat\xE9riel", "Logiciel", "Aucun", "Personnalis\xE9"}));
    // Each list shows the port's own value; no listed port is named "COM1".
    EXPECT_EQ(page->Com_Port.ItemIndex(), -1);
    // These are the same texts Com_PortChange writes for an untouched port in the key-order test
    // below.
    EXPECT_EQ(page->Com_Bps.Text(), "9600");
    EXPECT_EQ(page->Com_Parite.Text(), "Aucune");
    EXPECT_EQ(page->Com_Flux.Text(), "Aucun");
}

// The stored port path, parity text and flow text differ in case from the list entries. Each one
// still selects its entry, and the port takes the list's spelling: TTYV1 becomes ttyV1.
TEST_F(PageParametrageStateTest, StoredValuesAreSelectedIgnoringCaseAndReachThePortWithoutWritingAnything) {
    const QByteArray stored = "[COM]\r\nPort=" + machine.path("TTYV1") +
                              "\r\nVitesse=19200\r\nBits=7\r\nParit\xE9=paire\r\nBits d'arr\xEAt=2\r\n"
                              "Contr\xF4le flux=LOGICIEL\r\nRetard=250\r\nD\xE9lai=300\r\nD\xE9lai OFF=2\r\n";
    // store writes these exact bytes to the settings file; restore then runs the page's start
    // sequence on them.
    store(stored);
    restore();
    // Restoring must leave the file byte for byte as stored, with its key order and CRLF line
    // ends.
    EXPECT_EQ(fileBytes(), stored);
    EXPECT_EQ(page->Com_Bps.Items().first(), "110"); // "Custom" is gone
    EXPECT_EQ(page->Com_Port.Text(), machine.path("ttyV1"));
    EXPECT_EQ(port.Port(), machine.path("ttyV1"));
    // Each stored text becomes the port's enum value: 19200 gives br19200, Bits=7 gives dbSeven,
    // the parity text gives prEven, 2 gives sbTwoStopBits and the flow text gives fcSoftware.
    EXPECT_EQ(port.BaudRate(), br19200);
    EXPECT_EQ(port.DataBits(), dbSeven);
    EXPECT_EQ(port.Parity().Bits(), prEven);
    EXPECT_EQ(port.StopBits(), sbTwoStopBits);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcSoftware);
    EXPECT_EQ(page->Com_Parite.Text(), "Paire");
    // Retard feeds the send-delay spinner and the next key feeds the response spinner. The nonzero
    // OFF value sets Com_Delai_Desactiver.
    EXPECT_EQ(page->Com_Retard_Position, 250);
    EXPECT_EQ(page->Com_Delai_Position, 300);
    EXPECT_TRUE(page->Com_Delai_Desactiver);
    // The send settings take their delay from the Retard spinner's position.
    EXPECT_EQ(page->CurrentSendSettings().delayMs, 250);
}

TEST_F(PageParametrageStateTest, UnknownOrMissingValuesSelectTheFirstEntryOrTheirDefault) {
    struct Row {
        const char* name;
        QByteArray stored;
        QByteArray portName; // empty: the first listed port
        TBaudRate baud;
        TFlowControl flow;
        int sendDelay, delay;
    };
    // Worked cases. Vitesse=9601 is not in the list, so the first entry, 110, is chosen. The
    // unreadable flow text also selects the first flow entry, fcHardware. Non-numeric spinner
    // values fall back to 0 and 100. Retard=20000 is clamped to 10000, and 10 is raised to 50. The
    // 0x and $ prefixes are read as hexadecimal: 0x64 gives 100 and $C8 gives 200.
    const Row rows[] = {
        // Missing keys: "9600", and "Personnalisé", which leaves the port's flow fields as they are.
        {"missing", "", "", br9600, fcNone, 0, 100},
        // A stored port the machine lacks is the user's choice all the same: it is kept, never replaced.
        {"unknown", "[COM]\r\nPort=COM7\r\nVitesse=9601\r\nContr\xF4le flux=?\r\nRetard=abc\r\nD\xE9lai=x\r\n", "COM7",
         br110, fcHardware, 0, 100},
        {"out of bounds", "[COM]\r\nRetard=20000\r\nD\xE9lai=10\r\n", "", br9600, fcNone, 10000, 50},
        {"hexadecimal", "[COM]\r\nRetard=0x64\r\nD\xE9lai=$C8\r\n", "", br9600, fcNone, 100, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store(row.stored);
        // make() builds a fresh page for each row. The port object is kept, so it is set to COM1
        // with no flow control first; the checks then show only what restore changed.
        make();
        port.SetPort("COM1");
        port.FlowControl().SetFlowControl(fcNone);
        restore();
        const QByteArray portName = row.portName.isEmpty() ? machine.path("ttyV0") : row.portName;
        EXPECT_EQ(page->Com_Port.Text(), portName);
        EXPECT_EQ(port.Port(), portName);
        EXPECT_EQ(port.BaudRate(), row.baud);
        EXPECT_EQ(port.FlowControl().FlowControl(), row.flow);
        EXPECT_EQ(page->Com_Retard_Position, row.sendDelay);
        EXPECT_EQ(page->Com_Delai_Position, row.delay);
        // The port outlives the page, so its baud is reset before the next row, otherwise one
        // row's rate could carry into the next.
        port.SetBaudRate(br9600);
    }
}

TEST_F(PageParametrageStateTest, ComPortChangeWritesItsKeysInOrder) {
    // The surrounding spaces are trimmed when the name is written under the Flux section.
    streamName = "  Radio & Co  ";
    // Choosing a list entry fires Com_PortChange. It writes every COM key in a fixed order, then
    // the Flux section.
    page->Com_Port.Choose(1);
    EXPECT_EQ(fileBytes(), "[COM]\r\nPort=" + machine.path("ttyV1") +
                               "\r\nVitesse=9600\r\nBits=8\r\nParit\xE9=Aucune\r\nBits d'arr\xEAt=1\r\n"
                               "Contr\xF4le flux=Aucun\r\nRetard=0\r\nD\xE9lai=100\r\nD\xE9lai OFF=0\r\n"
                               "[Flux]\r\nNom=Radio & Co\r\n");
    // The values come from the port, not from the lists.
    port.SetBaudRate(br57600);
    // Only the port's baud changed, not the list's, so a written 57600 proves the values are read
    // from the port.
    page->Com_PortChange(PortChangeSender::None);
    EXPECT_EQ(ini.ReadString(settings::BaudRate.section(), settings::BaudRate.key()), "57600");
}

TEST_F(PageParametrageStateTest, ComPortChangeSkipsWhileLoadingAndWritesNothingDuringAnUninstall) {
    // While loading is flagged, the handler returns before it writes, logs or refreshes the PS
    // label.
    state.ChargementEnCours = true;
    page->Com_PortChange(PortChangeSender::None);
    state.ChargementEnCours = false;
    EXPECT_EQ(fileBytes(), "");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(page->Com_PS.Caption, undefined);

    // After ConfirmUninstall the handler still records the state as "none" and shows the stopped
    // status, but the file stays empty.
    state.ConfirmUninstall();
    page->Com_PortChange(PortChangeSender::None);
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(log, QByteArrayList{"titrage Etat=none"});
    EXPECT_EQ(page->Com_Etat, "Arr\xEAt\xE9");
}

TEST_F(PageParametrageStateTest, WithoutARealPortNothingIsSelectedAndOpeningFailsWithCode1) {
    enc0->stop();
    enc1->stop();
    // Both simulators are stopped, so the rebuilt page lists only the built-in entry.
    make();
    ASSERT_EQ(page->Com_Port.Items(), QByteArrayList{BuiltInEncoder::EntryName()});
    store("[COM]\r\nVitesse=9600\r\n"); // no port chosen yet
    restore();
    EXPECT_EQ(page->Com_Port.ItemIndex(), -1); // the simulator is used only when chosen
    EXPECT_EQ(port.Port(), "");
    try {
        page->Com_LedClick();
        FAIL() << "the port opened";
    } catch (const EComPort& e) {
        // With no port name, opening fails with CE_OpenFailed, and the message starts with the
        // fixed prefix below.
        EXPECT_EQ(e.Code(), CE_OpenFailed);
        EXPECT_TRUE(e.Message().startsWith("Impossible d'ouvrir le port COM (Error: "));
    }
    EXPECT_FALSE(port.Connected());
    // With nothing selected, the Port key is skipped while the other keys, such as the baud rate,
    // are still written.
    page->Com_PortChange(PortChangeSender::None);
    EXPECT_EQ(ini.ReadString(settings::PortName.section(), settings::PortName.key()),
              ""); // nothing selected: not written
    EXPECT_EQ(ini.ReadString(settings::BaudRate.section(), settings::BaudRate.key()), "9600");
}

TEST_F(PageParametrageStateTest, TheBuiltInSimulatorIsUsedWhenStoredAndAnswers) {
    // The lowercase stored name still selects the built-in entry. That starts the simulator, the
    // port is pointed at its slave path, and the entry's own spelling is saved back.
    store("[COM]\r\nPort=simulateur rds\r\n");
    restore();
    EXPECT_EQ(page->Com_Port.Text(), BuiltInEncoder::EntryName());
    ASSERT_TRUE(supervisor->BuiltIn().IsRunning());
    EXPECT_EQ(port.Port(), supervisor->BuiltIn().Simulator()->slavePath());
    page->Com_LedClick();
    ASSERT_TRUE(port.Connected());
    EXPECT_TRUE(psShows("PS_TEXT="));
    EXPECT_TRUE(page->Com_PS.Bold);
    page->Com_PortChange(PortChangeSender::None);
    EXPECT_EQ(ini.ReadString(settings::PortName.section(), settings::PortName.key()), "Simulateur RDS");
}

TEST_F(PageParametrageStateTest, ASettingsFileThatCannotBeWrittenRaisesAndStopsTheHandler) {
    // A file inside a folder that does not exist cannot be written. EIniWrite leaves
    // Com_PortChange before anything is logged.
    ini = IniFile(QFile::encodeName(dir.path()) + "/missing/reglages.ini");
    EXPECT_THROW(page->Com_PortChange(PortChangeSender::None), EIniWrite);
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
