// The terminal device on a real pseudo-terminal pair.
#include "platform/serial_speed.h"
#include "platform/serialdevice.h"
#include "platform/serialstopevent.h"
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace std::chrono;

// Each test starts the encoder simulator, opens its slave pseudo-terminal through
// createSerialDevice and applies default line settings; device calls return 0 on success or an
// errno value.
class SerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        device = platform::createSerialDevice();
        ASSERT_EQ(device->open(sim.slavePath(), true), 0);
        ASSERT_EQ(device->applyLineSettings({}), 0);
    }
    EncoderSimulator sim;
    std::unique_ptr<platform::SerialDevice> device;
};

// A device never opened answers every call with EBADF, except open, which reports why the path
// failed: /dev/null/none gives ENOTDIR because /dev/null is not a folder.
TEST_F(SerialDeviceTest, ClosedDeviceRefusesEverything) {
    auto closed = platform::createSerialDevice();
    std::int64_t n = 0;
    bool readable = false;
    char c = 0;
    platform::SerialModemLines lines;
    EXPECT_EQ(closed->close(), EBADF);
    EXPECT_EQ(closed->applyLineSettings({}), EBADF);
    EXPECT_EQ(closed->setTimeouts({}), EBADF);
    EXPECT_EQ(closed->setBufferSizes(1, 1), EBADF);
    EXPECT_EQ(closed->purge(), EBADF);
    EXPECT_EQ(closed->write("x", 1, n), EBADF);
    EXPECT_EQ(closed->read(&c, 1, n), EBADF);
    EXPECT_EQ(closed->pendingInput(n), EBADF);
    EXPECT_EQ(closed->waitForInput(true, nullptr, 0, readable), EBADF);
    EXPECT_EQ(closed->modemLines(lines), EBADF);
    EXPECT_EQ(closed->open("/dev/null/none", true), ENOTDIR);
    EXPECT_FALSE(closed->isOpen());
}

TEST_F(SerialDeviceTest, AnyLineSpeedThroughTheCustomInterface) {
    // Rates such as 14400 or 31250 have no standard code and go through the custom interface; the
    // simulator reads the rate back from its own side, so each must arrive unchanged.
    for (int baud : {300, 14400, 56000, 128000, 256000, 31250, 9600}) {
        platform::SerialLineSettings s;
        s.baudRate = baud;
        ASSERT_EQ(device->applyLineSettings(s), 0) << baud;
        EXPECT_EQ(sim.lineSettings().baudRate, baud);
    }
    int baud = 0;
    // -1 is never a valid descriptor, so both helpers must report EBADF.
    EXPECT_EQ(platform::setCustomSpeed(-1, 14400), EBADF);
    EXPECT_EQ(platform::readSpeed(-1, baud), EBADF);
}

TEST_F(SerialDeviceTest, PseudoTerminalHasNoModemLinesAndThatIsNoError) {
    platform::SerialModemLines lines;
    // The lines are set true first so that an all-false result proves modemLines overwrote them.
    lines.cts = lines.dsr = lines.carrier = true;
    EXPECT_EQ(device->modemLines(lines), 0);
    EXPECT_FALSE(lines.cts || lines.dsr || lines.ring || lines.carrier);
    platform::SerialLineSettings s;
    s.dtr = platform::SerialLineLevel::High;
    s.rts = platform::SerialLineLevel::High;
    // Raising DTR and RTS on a pseudo-terminal, which has neither line, must still succeed.
    EXPECT_EQ(device->applyLineSettings(s), 0);
}

TEST_F(SerialDeviceTest, ReadsFollowTheReadTimeouts) {
    char buffer[64];
    std::int64_t n = -1;
    // Interval -1 without totals: what is there, at once.
    EXPECT_EQ(device->read(buffer, sizeof buffer, n), 0);
    EXPECT_EQ(n, 0);

    // A total limit waits for the bytes up to that limit.
    platform::SerialTimeouts t;
    t.readInterval = 0;
    // Interval 0 with a 5000 ms total: the read may wait until the 4 bytes asked for have come.
    t.readTotalConstant = 5000;
    ASSERT_EQ(device->setTimeouts(t), 0);
    std::int64_t written = 0;
    // The test expects the simulator to answer this 10-byte query with the 4 bytes "NO\r\n", which
    // fill the read exactly.
    ASSERT_EQ(device->write("PS_TEXT?\r\n", 10, written), 0);
    ASSERT_EQ(written, 10);
    EXPECT_EQ(device->read(buffer, 4, n), 0);
    EXPECT_EQ(QByteArray(buffer, int(n)), "NO\r\n");

    // A total limit with nothing coming returns empty when it passes.
    t.readTotalConstant = 50;
    ASSERT_EQ(device->setTimeouts(t), 0);
    const auto start = steady_clock::now();
    EXPECT_EQ(device->read(buffer, 4, n), 0);
    EXPECT_EQ(n, 0);
    // 45 ms rather than 50 leaves room for timer granularity while still proving the read waited.
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 45);

    // The interval limit ends a read once bytes stop coming.
    t = {};
    // Only an interval of 100 ms is set; the read returns the 4-byte answer though 64 bytes were
    // asked for, because it ends once bytes stop coming.
    t.readInterval = 100;
    ASSERT_EQ(device->setTimeouts(t), 0);
    ASSERT_EQ(device->write("PS_TEXT?\r\n", 10, written), 0);
    EXPECT_EQ(device->read(buffer, sizeof buffer, n), 0);
    EXPECT_EQ(QByteArray(buffer, int(n)), "NO\r\n");
}

TEST_F(SerialDeviceTest, WaitEndsOnInputStopOrTimeout) {
    bool readable = true;
    // With no input a 20 ms wait returns 0 with readable false: running out of time is not an
    // error.
    EXPECT_EQ(device->waitForInput(true, nullptr, 20, readable), 0);
    EXPECT_FALSE(readable);
    platform::SerialStopEvent stop;
    stop.signal();
    // A stop event signalled beforehand ends even a wait with no time limit (-1), with no input.
    EXPECT_EQ(device->waitForInput(true, &stop, -1, readable), 0);
    EXPECT_FALSE(readable);
    // reset clears the event, so the next wait can only end on input or its 10 s limit.
    stop.reset();
    std::int64_t written = 0;
    ASSERT_EQ(device->write("X?\r\n", 4, written), 0);
    EXPECT_EQ(device->waitForInput(true, &stop, 10000, readable), 0);
    EXPECT_TRUE(readable);
    std::int64_t pending = 0;
    // pendingInput is polled because the 4-byte answer may arrive in pieces; purge must then drop
    // all of it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->pendingInput(pending) == 0 && pending == 4; }, 5000));
    EXPECT_EQ(device->purge(), 0);
    EXPECT_EQ(device->pendingInput(pending), 0);
    EXPECT_EQ(pending, 0);
}

TEST_F(SerialDeviceTest, HungUpDeviceReportsIo) {
    // The hang-up needs time to reach the device, so the test waits for it before checking.
    sim.vanish();
    ASSERT_TRUE(testsupport::waitUntil([&] { return sim.hasVanished(); }, 5000));
    bool readable = false;
    std::int64_t n = 0;
    char c;
    // After the hang-up, wait, read and write all report EIO, yet close still succeeds and leaves
    // the device closed.
    EXPECT_EQ(device->waitForInput(true, nullptr, 1000, readable), EIO);
    EXPECT_EQ(device->read(&c, 1, n), EIO);
    EXPECT_EQ(device->write("x", 1, n), EIO);
    EXPECT_EQ(device->close(), 0);
    EXPECT_FALSE(device->isOpen());
}

} // namespace
