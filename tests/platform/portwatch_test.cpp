// The device folder watch on a fake /dev: ports that come and go are told without polling, by-id links made
// in a serial/by-id folder that appears late are seen too, and a burst of changes is told a few times only.

#include "platform/portwatch.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

class PortWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QObject::connect(&watch, &platform::PortWatch::changed, [this] { ++signals_; });
        ASSERT_TRUE(watch.Active());
    }
    QString dev(const QString& name = {}) const { return root.filePath(name); }
    // Waits until a signal came since the last call; the events of one change may need a settle time.
    bool told() {
        const bool seen = waitUntil([&] { return signals_ > 0; });
        signals_ = 0;
        return seen;
    }
    // Nothing more is told once the settle time has passed several times.
    bool quiet() {
        return !waitUntil([&] { return signals_ > 0; }, 4 * platform::PortWatch::SettleMs);
    }

    QTemporaryDir root;
    platform::PortWatch watch{QFile::encodeName(root.path())};
    int signals_ = 0;
};

TEST_F(PortWatchTest, LinksAndNodesThatComeAndGoInTheDeviceFolderAreTold) {
    EXPECT_TRUE(quiet()) << "nothing changed yet";
    ASSERT_TRUE(QFile::link("/dev/null", dev("ttyV0")));
    EXPECT_TRUE(told()) << "a link made";
    ASSERT_TRUE(QFile::rename(dev("ttyV0"), dev("ttyV1")));
    EXPECT_TRUE(told()) << "a link renamed";
    ASSERT_TRUE(QFile::remove(dev("ttyV1")));
    EXPECT_TRUE(told()) << "a link removed";
    EXPECT_TRUE(quiet());
}

TEST_F(PortWatchTest, StableNamesInAByIdFolderMadeAfterTheStartAreTold) {
    // udev makes serial/ and serial/by-id/ with the first adapter, after the program started.
    ASSERT_TRUE(QDir(dev()).mkpath("serial/by-id"));
    EXPECT_TRUE(told());
    ASSERT_TRUE(QFile::link("../../ttyUSB0", dev("serial/by-id/usb-FTDI_FT232R_A1-if00-port0")));
    EXPECT_TRUE(told()) << "a link in a folder that did not exist at the start";
    // The adapter goes and its folders with it; a new one makes them again.
    ASSERT_TRUE(QDir(dev("serial")).removeRecursively());
    EXPECT_TRUE(told());
    ASSERT_TRUE(QDir(dev()).mkpath("serial/by-id"));
    EXPECT_TRUE(told());
    ASSERT_TRUE(QFile::link("../../ttyUSB1", dev("serial/by-id/usb-Prolific_PL2303-if00-port0")));
    EXPECT_TRUE(told()) << "the by-id folder is watched again once it is back";
}

TEST_F(PortWatchTest, ADeviceThatFlapsManyTimesASecondIsToldAtMostOncePerSettleTime) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(QFile::link("/dev/null", dev("ttyFLAP")));
        ASSERT_TRUE(QFile::remove(dev("ttyFLAP")));
        if (i % 20 == 0) QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return signals_ > 0; }));
    // The events still queued are read and their last settle time ends within this observation window.
    waitUntil([] { return false; }, 3 * platform::PortWatch::SettleMs);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(signals_, 1);
    EXPECT_LE(signals_, elapsed / platform::PortWatch::SettleMs + 2) << "400 changes in " << elapsed << " ms";
}

TEST(PortWatch, AMissingDeviceFolderIsNotWatched) {
    QTemporaryDir root;
    const platform::PortWatch watch(QFile::encodeName(root.filePath("missing")));
    EXPECT_FALSE(watch.Active());
}

} // namespace
