/*
 * Checks the pure conversion from SerialLineSettings to a termios structure, with no device
 * involved. Each test builds its settings, passes them to filled, which starts from a deliberately
 * cooked termios, calls platform::fillTermios and returns the result for the flag words and
 * control characters to be inspected. fillTermios also returns whether the baud rate has a
 * standard speed code, and filled hands that back through an optional pointer.
 */
#include "platform/serial_termios.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

using platform::SerialLineSettings;
using platform::SerialParity;
using platform::SerialStopBits;

// standard may be null when the caller does not care whether the speed is a standard one.
termios filled(const SerialLineSettings& s, bool* standard = nullptr) {
    termios t{};
    // Start from a cooked terminal so that every flag raw mode must clear is set.
    t.c_iflag = ICRNL | IXON | IXANY | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
    // With CS7, PARENB, CSTOPB, CRTSCTS and HUPCL already set, a result of CS8 with those bits
    // clear proves fillTermios cleared them.
    t.c_cflag = HUPCL | CS7 | PARENB | CSTOPB | CRTSCTS;
    const bool isStandard = platform::fillTermios(s, t);
    if (standard) *standard = isStandard;
    return t;
}

TEST(SerialTermios, RawBinaryTransferWithReceiverOn) {
    const termios t = filled(SerialLineSettings{});
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | IXANY | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
    // CLOCAL makes the line ignore modem control lines and CREAD turns the receiver on; both must
    // be set.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_cflag & (HUPCL | PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    // VMIN 0 with VTIME 0 makes a read return at once with whatever is there, leaving any waiting
    // to the caller.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST(SerialTermios, ParityDataAndStopBits) {
    struct Row {
        int dataBits;
        SerialParity parity;
        SerialStopBits stop;
        tcflag_t expected; // within CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
    };
    // Mark and space both add CMSPAR to PARENB, mark also with PARODD and space without it; 1.5
    // stop bits has no termios bit of its own and is expected as CSTOPB.
    const Row rows[] = {
        {8, SerialParity::None, SerialStopBits::One, CS8},
        {7, SerialParity::Even, SerialStopBits::One, CS7 | PARENB},
        {7, SerialParity::Odd, SerialStopBits::Two, CS7 | PARENB | PARODD | CSTOPB},
        {6, SerialParity::Mark, SerialStopBits::One, CS6 | PARENB | CMSPAR | PARODD},
        {5, SerialParity::Space, SerialStopBits::OneAndHalf, CS5 | PARENB | CMSPAR | CSTOPB},
    };
    for (const Row& r : rows) {
        SerialLineSettings s;
        s.dataBits = r.dataBits;
        s.parity = r.parity;
        s.stopBits = r.stop;
        const termios t = filled(s);
        // Only the bits in the mask are compared, so other cflag bits fillTermios sets do not
        // disturb a row.
        EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), r.expected) << r.dataBits;
    }
}

TEST(SerialTermios, FlowControlAndParityCheck) {
    SerialLineSettings s;
    s.rtsCtsFlow = true;
    s.xonXoffOut = true;
    s.xonXoffIn = false;
    // Unusual XON and XOFF characters prove they are copied into VSTART and VSTOP and not left at
    // a default.
    s.xonChar = 0x21;
    s.xoffChar = 0x22;
    s.parityCheck = true;
    termios t = filled(s);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    // Output XON/XOFF maps to IXON and input XON/XOFF to IXOFF; the second half swaps them to show
    // each setting drives only its own flag.
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_FALSE(t.c_iflag & IXOFF);
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_EQ(t.c_cc[VSTART], 0x21);
    EXPECT_EQ(t.c_cc[VSTOP], 0x22);

    s.rtsCtsFlow = false;
    s.xonXoffOut = false;
    s.xonXoffIn = true;
    t = filled(s);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
}

TEST(SerialTermios, StandardSpeedsAreSetOthersLeftToTheCustomInterface) {
    const std::pair<int, speed_t> standard[] = {{110, B110},     {300, B300},     {9600, B9600},
                                                {19200, B19200}, {57600, B57600}, {115200, B115200}};
    // A standard rate must be set as its B code for both the output and the input speed.
    for (const auto& [baud, code] : standard) {
        SerialLineSettings s;
        s.baudRate = baud;
        bool isStandard = false;
        const termios t = filled(s, &isStandard);
        EXPECT_TRUE(isStandard) << baud;
        EXPECT_EQ(cfgetospeed(&t), code) << baud;
        EXPECT_EQ(cfgetispeed(&t), code) << baud;
    }
    // Rates without a B constant must report false; their termios speed is not checked, since
    // these rates go through the custom speed interface tested on a device.
    for (int baud : {14400, 56000, 128000, 256000, 31250}) {
        SerialLineSettings s;
        s.baudRate = baud;
        bool isStandard = true;
        filled(s, &isStandard);
        EXPECT_FALSE(isStandard) << baud;
    }
}

} // namespace
