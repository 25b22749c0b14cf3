// The port page and the machine's ports: a stored port that is absent at the start is kept and waited for,
// the list follows ports that come and go, and a path typed in the port box is taken when it is a device.

#include "core/settings_table.h"
#include "pageparametragestate_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using testsupport::PageParametrageStateTest;
using testsupport::waitUntil;

QByteArray stored(const IniFile& ini, const settings::TextSetting& key) {
    return ini.ReadString(key.section(), key.key());
}

TEST_F(PageParametrageStateTest, AStoredPortAbsentAtTheStartStaysChosenUnsavedOverAndOpensWhenItAppears) {
    supervisor->Reconnection.setIntervals(50, 60 * 60 * 1000); // only the machine's change can bring it
    const QByteArray late = machine.path("ttyLATE");
    store("[COM]\r\nPort=" + late + "\r\nEtat=1\r\n");
    restore();
    page->ApplyPortState();
    // Kept: selected, shown absent, not replaced by the first listed port and not opened elsewhere.
    EXPECT_EQ(page->Com_Port.Text(), late);
    EXPECT_EQ(page->Com_Port.Caption(page->Com_Port.ItemIndex()), late + " (absent)");
    EXPECT_EQ(port.Port(), late);
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(enc0->receivedLines().isEmpty());
    EXPECT_EQ(page->Com_Etat, "Reconnexion\x85");
    EXPECT_TRUE(page->Com_Erreur.startsWith("P\xE9riph\xE9rique absent \x96 ")) << page->Com_Erreur.constData();
    // The start sequence saves the page afterwards: the stored port and the wish to have it open stay.
    page->Com_Delai_DesactiverClick();
    EXPECT_EQ(stored(ini, settings::PortName), late);
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");

    EncoderSimulator& appeared = machine.addEncoder("ttyLATE");
    ASSERT_TRUE(waitUntil([&] { return port.Connected(); }, 20000));
    EXPECT_EQ(port.Port(), late);
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
    EXPECT_EQ(page->Com_Port.Caption(page->Com_Port.ItemIndex()), late);
    ASSERT_TRUE(waitUntil([&] { return !appeared.receivedLines().isEmpty(); }));
    EXPECT_EQ(appeared.receivedLines().first().text, "PS_TEXT");
    EXPECT_EQ(stored(ini, settings::PortName), late);
}

TEST_F(PageParametrageStateTest, APortStoredClosedAndAbsentIsKeptAndNotWaitedFor) {
    store("[COM]\r\nPort=/dev/ttyFAKE\r\nEtat=0\r\n");
    restore();
    page->ApplyPortState();
    EXPECT_EQ(page->Com_Port.Text(), "/dev/ttyFAKE");
    EXPECT_FALSE(supervisor->Reconnecting());
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(supervisor->Status(), (LinkStatus{"Arr\xEAt\xE9", false}));
}

TEST_F(PageParametrageStateTest, APortMadeAfterTheStartJoinsTheList) {
    restore();
    const QByteArray chosen = page->Com_Port.Text();
    machine.addEncoder("ttyV7");
    EXPECT_TRUE(waitUntil([&] { return page->Com_Port.Items().contains(machine.path("ttyV7")); }));
    EXPECT_EQ(page->Com_Port.Text(), chosen);
    EXPECT_FALSE(port.Connected()) << "a new port opens nothing by itself";
}

TEST_F(PageParametrageStateTest, ATypedPathIsTakenOnlyWhenItIsADevice) {
    restore();
    EncoderSimulator bridge; // a bridge's pseudo-terminal, linked outside the device folder
    QTemporaryDir elsewhere;
    const QByteArray link = QFile::encodeName(elsewhere.filePath("ttyBRIDGE"));
    ASSERT_TRUE(bridge.start(link)) << bridge.errorString().constData();
    QFile plain(elsewhere.filePath("notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    struct Row {
        const char* name;
        QByteArray typed;
        QByteArray error; // empty: taken
    };
    const QByteArray folder = QFile::encodeName(elsewhere.path());
    const Row rows[] = {
        {"a regular file", folder + "/notes.txt", "Pas un port s\xE9rie : " + folder + "/notes.txt"},
        {"a folder", folder, "Pas un port s\xE9rie : " + folder},
        {"nothing there", folder + "/ttyNONE", "P\xE9riph\xE9rique absent : " + folder + "/ttyNONE"},
        {"a name under /dev that is not there", "ttyNOPE", "P\xE9riph\xE9rique absent : /dev/ttyNOPE"},
        {"a link to a pseudo-terminal anywhere", "  " + link + "  ", ""},
    };
    const QByteArray before = page->Com_Port.Text();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page->Com_PortTyped(row.typed);
        if (!row.error.isEmpty()) {
            EXPECT_EQ(page->Com_Erreur, row.error);
            EXPECT_EQ(page->Com_Port.Text(), before) << "the chosen port stays";
            continue;
        }
        EXPECT_EQ(page->Com_Port.Text(), link);
        EXPECT_EQ(port.Port(), link);
        EXPECT_EQ(stored(ini, settings::PortName), link);
    }
    // Typed again, the same path is chosen again and listed once.
    page->Com_PortTyped(link);
    EXPECT_EQ(page->Com_Port.Items().count(link), 1);
}

// An adapter is listed by its stable name; a kernel name stored by an older version is still opened as it is
// and stays stored.
TEST_F(PageParametrageStateTest, AStoredKernelNameKeepsWorkingBesideTheAdaptersStableName) {
    const QString sys = QFile::decodeName(machine.root() + "/sys");
    const QString usb = sys + "/devices/usb1/1-1";
    ASSERT_TRUE(QDir().mkpath(usb + "/1-1:1.0/ttyUSB0/driver"));
    for (const auto& [name, value] : {std::pair{"idVendor", "0403"}, std::pair{"manufacturer", "FTDI"}}) {
        QFile f(usb + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(value);
    }
    ASSERT_TRUE(QDir().mkpath(sys + "/ttyUSB0"));
    ASSERT_TRUE(QFile::link(usb + "/1-1:1.0/ttyUSB0", sys + "/ttyUSB0/device"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(machine.dev()) + "/serial/by-id"));
    ASSERT_TRUE(QFile::link("../../ttyUSB0", QFile::decodeName(machine.dev()) + "/serial/by-id/usb-FTDI-if00-port0"));
    EncoderSimulator& adapter = machine.addEncoder("ttyUSB0"); // the device node the stable name leads to
    make();
    const QByteArray stable = machine.dev() + "/serial/by-id/usb-FTDI-if00-port0";
    ASSERT_TRUE(page->Com_Port.Items().contains(stable));
    EXPECT_EQ(page->Com_Port.Caption(int(page->Com_Port.Items().indexOf(stable))), "FTDI \x96 ttyUSB0");

    const QByteArray kernelName = machine.path("ttyUSB0");
    store("[COM]\r\nPort=" + kernelName + "\r\nEtat=1\r\n");
    restore();
    page->ApplyPortState();
    ASSERT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), kernelName);
    ASSERT_TRUE(waitUntil([&] { return !adapter.receivedLines().isEmpty(); }));
    page->Com_Delai_DesactiverClick(); // saves the page
    EXPECT_EQ(stored(ini, settings::PortName), kernelName);
}

} // namespace
