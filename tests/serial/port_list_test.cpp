/*
 * Tests for building the serial port list from fake sysfs and /dev trees made in a temporary
 * folder. listSerialPorts gives /dev paths of tty entries that have a driver, plus /dev links that
 * lead to a live pseudo-terminal. TComPort::ListPorts replaces its list's contents and sorts it
 * without regard to case. listSerialPortInfo pairs each USB adapter with its udev stable name and
 * what sysfs says of it. PortCaptions and isCharacterDevice turn entries into list captions and
 * decide what counts as a typed port.
 */
#include "platform/port_list.h"
#include "serial/port_captions.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A fake /sys/class/tty and /dev.
class FakeTrees : public ::testing::Test {
protected:
    // Each test gets a fresh temporary root holding empty sys and dev folders.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("sys"));
        ASSERT_TRUE(QDir(root.path()).mkpath("dev"));
    }
    // A tty entry; withDriver adds device/driver; type, when not empty, is written to the "type" file.
    void tty(const QString& name, bool withDriver, const QByteArray& type = {}) {
        const QString dir = root.filePath("sys/" + name);
        // Without a driver the entry stands for a virtual console.
        ASSERT_TRUE(QDir().mkpath(withDriver ? dir + "/device/driver" : dir));
        if (!type.isEmpty()) {
            QFile f(dir + "/type");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(type);
        }
    }
    // The target need not exist, so a link can be left dangling on purpose.
    void devLink(const QString& name, const QString& target) {
        ASSERT_TRUE(QFile::link(target, root.filePath("dev/" + name)));
    }
    QByteArray sys() const { return QFile::encodeName(root.filePath("sys")); }
    QByteArray dev() const { return QFile::encodeName(root.filePath("dev")); }

    QTemporaryDir root;
};

// Listed: the entries with a driver, except ttyS1, whose type file holds 0, and ttyS2, which has
// no type file. ttyAMA0 is listed with no type file. From dev, only ttyV0 is listed, as its link
// leads to a live pseudo-terminal.
TEST_F(FakeTrees, PortsWithARealDeviceAndLinksToPseudoTerminals) {
    EncoderSimulator sim;
    ASSERT_TRUE(sim.start());
    tty("ttyUSB0", true);
    tty("ttyACM0", true);
    tty("ttyS0", true, "4\n"); // a UART answered
    tty("ttyS1", true, "0\n"); // configured slot, nothing there
    tty("ttyS2", true);        // no type file: no UART known
    tty("tty5", false);        // virtual console
    tty("ttyAMA0", true);
    devLink("ttyV0", QFile::decodeName(sim.slavePath()));
    devLink("ttyStale", "/dev/pts/999999"); // its pseudo-terminal is gone
    devLink("console0", "/dev/null");       // not a terminal pair
    {
        QFile plain(root.filePath("dev/ttyPlain")); // not a link
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    QByteArrayList names = platform::listSerialPorts(sys(), dev());
    // The result is sorted here so the check does not depend on the listing's order.
    std::sort(names.begin(), names.end());
    const QByteArray d = dev() + "/";
    EXPECT_EQ(names, (QByteArrayList{d + "ttyACM0", d + "ttyAMA0", d + "ttyS0", d + "ttyUSB0", d + "ttyV0"}));
}

TEST_F(FakeTrees, EmptyOrMissingTreesGiveAnEmptyList) {
    EXPECT_TRUE(platform::listSerialPorts(sys(), dev()).isEmpty());
    // Missing folders give an empty list rather than an error.
    EXPECT_TRUE(platform::listSerialPorts(sys() + "/missing", dev() + "/missing").isEmpty());
    QByteArrayList list{"stale entry"};
    // A stale entry is removed even when nothing is found.
    TComPort::ListPorts(list, sys(), dev());
    EXPECT_TRUE(list.isEmpty()) << "the list's contents are replaced";
}

// Plain text order, ignoring case: ttyUSB10 comes before ttyUSB2 and ttyacm0 before ttyACM1.
TEST_F(FakeTrees, ComponentSortsWithoutRegardToCase) {
    for (const char* name : {"ttyUSB2", "ttyUSB10", "ttyacm0", "ttyACM1", "ttyS1"})
        tty(name, true, "4");
    QByteArrayList list;
    TComPort::ListPorts(list, sys(), dev());
    const QByteArray d = dev() + "/";
    EXPECT_EQ(list, (QByteArrayList{d + "ttyacm0", d + "ttyACM1", d + "ttyS1", d + "ttyUSB10", d + "ttyUSB2"}));
}

// A USB adapter as sysfs shows it: the tty below its interface, below the USB device that holds maker, model
// and serial number; udev's stable name in dev/serial/by-id leads to the tty.
class UsbAdapters : public FakeTrees {
protected:
    void adapter(const QString& tty, const QString& usbDevice, const QByteArray& maker, const QByteArray& model,
                 const QByteArray& serial) {
        // Builds sys/devices/<usb>/<usb>:1.0/<tty>/driver. The attribute files sit in the USB
        // device folder, and sys/<tty>/device links to the tty node.
        const QString usb = root.filePath("sys/devices/" + usbDevice);
        const QString node = usb + "/" + usbDevice + ":1.0/" + tty;
        ASSERT_TRUE(QDir().mkpath(node + "/driver"));
        for (const auto& [name, value] : {std::pair{"idVendor", QByteArray("0403")}, std::pair{"manufacturer", maker},
                                          std::pair{"product", model}, std::pair{"serial", serial}}) {
            // An empty value writes no file, as for an adapter without a serial number.
            if (value.isEmpty()) continue;
            QFile f(usb + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(value + "\n");
        }
        ASSERT_TRUE(QDir().mkpath(root.filePath("sys/" + tty)));
        ASSERT_TRUE(QFile::link(node, root.filePath("sys/" + tty + "/device")));
    }
    void stableName(const QString& name, const QString& tty) {
        ASSERT_TRUE(QDir().mkpath(root.filePath("dev/serial/by-id")));
        // From dev/serial/by-id, "../../<tty>" resolves to dev/<tty>.
        ASSERT_TRUE(QFile::link("../../" + tty, root.filePath("dev/serial/by-id/" + name)));
    }
};

TEST_F(UsbAdapters, EachAdapterIsListedOnceByItsStableNameWithWhatSysfsSaysOfIt) {
    // Two adapters share a serial number. Only one gets a stable name, so the other is listed by
    // its kernel path with the same attributes. A stable name whose tty is gone gives no entry,
    // and ttyS0 has empty attributes.
    adapter("ttyUSB0", "1-1", "FTDI", "FT232R USB UART", "A50285BI");
    adapter("ttyUSB1", "1-2", "Prolific Technology Inc.", "USB-Serial Controller", "");
    adapter("ttyUSB2", "1-3", "FTDI", "FT232R USB UART", "A50285BI"); // the same serial number
    tty("ttyS0", true, "4");
    stableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0"); // udev gives the shared name once
    stableName("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "ttyUSB1");
    stableName("usb-Old_Link-if00-port0", "ttyUSB9"); // its device is gone: no entry

    QList<platform::SerialPortInfo> ports = platform::listSerialPortInfo(sys(), dev());
    // Sorted by kernel name, since the expected list is in that order.
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.kernelName < b.kernelName; });
    const QByteArray d = dev() + "/";
    const QList<platform::SerialPortInfo> expected{
        {d + "ttyS0", "ttyS0", "", "", ""},
        {d + "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0", "FTDI", "FT232R USB UART",
         "A50285BI"},
        {d + "serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "ttyUSB1",
         "Prolific Technology Inc.", "USB-Serial Controller", ""},
        {d + "ttyUSB2", "ttyUSB2", "FTDI", "FT232R USB UART", "A50285BI"}, // the other one, by its kernel name
    };
    EXPECT_EQ(ports, expected);
}

TEST(PortCaptions, TheListSaysWhichAdapterIsWhichAndWhatIsAbsent) {
    QTemporaryDir dir;
    EncoderSimulator sim;
    ASSERT_TRUE(sim.start());
    const QByteArray byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const QList<platform::SerialPortInfo> machine{
        {byId, "ttyUSB0", "FTDI", "FT232R USB UART", "A50285BI"},
        {"/dev/serial/by-id/usb-Caf\xC3\xA9_Radio-if00", "ttyACM0", "Caf\xC3\xA9", "", ""}, // UTF-8 from sysfs
        {"/dev/serial/by-id/usb-bare-if00", "ttyACM1", "", "", ""},
        {"/dev/ttyS0", "ttyS0", "", "", ""},
        {"/dev/ttyV0", "", "", "", ""},
    };
    struct Row {
        const char* name;
        QByteArray entry, caption;
    };
    // Caption rules: maker, model and serial, then the separator and the kernel name; UTF-8 from
    // sysfs is shown in a single-byte code page. A bare stable name gets its kernel name. A kernel
    // path that also has a stable entry gets the adapter's description. Entries outside the
    // machine list are shown as they are when they are the built-in encoder or a character device,
    // otherwise with " (absent)".
    const Row rows[] = {
        {"maker, model and serial number, kernel name beside", byId, "FTDI FT232R USB UART (A50285BI) \x96 ttyUSB0"},
        {"shown in Windows-1252", "/dev/serial/by-id/usb-Caf\xC3\xA9_Radio-if00", "Caf\xE9 \x96 ttyACM0"},
        {"a stable name sysfs says nothing of", "/dev/serial/by-id/usb-bare-if00",
         "/dev/serial/by-id/usb-bare-if00 \x96 ttyACM1"},
        {"a kernel name alone", "/dev/ttyS0", "/dev/ttyS0"},
        {"a kernel name stored before stable names, said apart from the stable entry", "/dev/ttyUSB0",
         "/dev/ttyUSB0 \x96 FTDI FT232R USB UART (A50285BI)"},
        {"a virtual port", "/dev/ttyV0", "/dev/ttyV0"},
        {"the built-in encoder", "Simulateur RDS", "Simulateur RDS"},
        {"a stored port not there", "/dev/ttyFAKE", "/dev/ttyFAKE (absent)"},
        {"a typed device outside the list", sim.slavePath(), sim.slavePath()},
        {"a typed path that is no device", QFile::encodeName(dir.path()), QFile::encodeName(dir.path()) + " (absent)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PortCaptions({row.entry}, machine), QByteArrayList{row.caption});
    }
}

TEST(PortPaths, OnlyACharacterDeviceIsAPortToType) {
    QTemporaryDir dir;
    EncoderSimulator sim;
    ASSERT_TRUE(sim.start());
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(QFile::decodeName(sim.slavePath()), dir.filePath("link")));
    ASSERT_TRUE(QFile::link(dir.filePath("missing"), dir.filePath("dangling")));
    // Links are followed, so a link to a pseudo-terminal counts. Plain files, folders, missing
    // paths, dangling links and the empty string do not.
    const std::pair<QByteArray, bool> rows[] = {
        {sim.slavePath(), true},
        {QFile::encodeName(dir.filePath("link")), true}, // a bridge's link, followed
        {"/dev/null", true},
        {QFile::encodeName(dir.filePath("plain")), false},
        {QFile::encodeName(dir.path()), false},
        {QFile::encodeName(dir.filePath("missing")), false},
        {QFile::encodeName(dir.filePath("dangling")), false},
        {"", false},
    };
    for (const auto& [path, device] : rows)
        EXPECT_EQ(platform::isCharacterDevice(path), device) << path.constData();
}

} // namespace
