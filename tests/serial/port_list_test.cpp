#include "platform/port_list.h"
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
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("sys"));
        ASSERT_TRUE(QDir(root.path()).mkpath("dev"));
    }
    // A tty entry; withDriver adds device/driver; type, when not empty, is written to the "type" file.
    void tty(const QString& name, bool withDriver, const QByteArray& type = {}) {
        const QString dir = root.filePath("sys/" + name);
        ASSERT_TRUE(QDir().mkpath(withDriver ? dir + "/device/driver" : dir));
        if (!type.isEmpty()) {
            QFile f(dir + "/type");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(type);
        }
    }
    void devLink(const QString& name, const QString& target) {
        ASSERT_TRUE(QFile::link(target, root.filePath("dev/" + name)));
    }
    QByteArray sys() const { return QFile::encodeName(root.filePath("sys")); }
    QByteArray dev() const { return QFile::encodeName(root.filePath("dev")); }

    QTemporaryDir root;
};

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
    std::sort(names.begin(), names.end());
    const QByteArray d = dev() + "/";
    EXPECT_EQ(names, (QByteArrayList{d + "ttyACM0", d + "ttyAMA0", d + "ttyS0", d + "ttyUSB0", d + "ttyV0"}));
}

TEST_F(FakeTrees, EmptyOrMissingTreesGiveAnEmptyList) {
    EXPECT_TRUE(platform::listSerialPorts(sys(), dev()).isEmpty());
    EXPECT_TRUE(platform::listSerialPorts(sys() + "/missing", dev() + "/missing").isEmpty());
    QByteArrayList list{"stale entry"};
    TComPort::ListPorts(list, sys(), dev());
    EXPECT_TRUE(list.isEmpty()) << "the list's contents are replaced";
}

TEST_F(FakeTrees, ComponentSortsWithoutRegardToCase) {
    for (const char* name : {"ttyUSB2", "ttyUSB10", "ttyacm0", "ttyACM1", "ttyS1"})
        tty(name, true, "4");
    QByteArrayList list;
    TComPort::ListPorts(list, sys(), dev());
    const QByteArray d = dev() + "/";
    EXPECT_EQ(list, (QByteArrayList{d + "ttyacm0", d + "ttyACM1", d + "ttyS1", d + "ttyUSB10", d + "ttyUSB2"}));
}

} // namespace
