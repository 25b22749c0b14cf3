/*
 * Turns SerialLineSettings into a termios record. makeRaw first clears every mode bit the settings
 * can touch, and fillTermios then ORs in data bits, parity, stop bits, flow control and the
 * XON/XOFF characters. Last, fillTermios looks the rate up in kStandardSpeeds. A rate missing
 * there leaves the record's previous speed as it was and makes fillTermios return false.
 */
#include "platform/serial_termios.h"

#include <termios.h>

#include <array>
#include <utility>

namespace platform {

namespace {

// Only rates that have a B constant; any other rate, for example 250000, goes the custom-speed
// way.
constexpr std::array<std::pair<int, speed_t>, 18> kStandardSpeeds = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
}};

// Any value other than 5, 6 or 7, such as 0 or 9, yields 8 bits.
tcflag_t dataBitsFlag(int bits) {
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

tcflag_t parityFlags(SerialParity parity) {
    switch (parity) {
    case SerialParity::Odd:
        return PARENB | PARODD;
    case SerialParity::Even:
        return PARENB;
    case SerialParity::Mark: // sticky parity: PARODD selects a parity bit that is always 1
        return PARENB | CMSPAR | PARODD;
    // CMSPAR without PARODD gives a parity bit that is always 0.
    case SerialParity::Space:
        return PARENB | CMSPAR;
    case SerialParity::None:
        break;
    }
    return 0;
}

void makeRaw(termios& t) {
    t.c_iflag &=
        ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // fillTermios only ORs bits in, so without this clearing a CS7 or PARODD left from earlier
    // settings would survive.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CLOCAL | CREAD;
    // The device is used without blocking; reads return what is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

} // namespace

bool fillTermios(const SerialLineSettings& s, termios& t) {
    makeRaw(t);
    t.c_cflag |= dataBitsFlag(s.dataBits) | parityFlags(s.parity);
    if (s.stopBits != SerialStopBits::One) t.c_cflag |= CSTOPB;
    if (s.rtsCtsFlow) t.c_cflag |= CRTSCTS;
    if (s.parityCheck) t.c_iflag |= INPCK;
    if (s.xonXoffOut) t.c_iflag |= IXON;
    if (s.xonXoffIn) t.c_iflag |= IXOFF;
    // The characters take effect only when IXON or IXOFF is set above.
    t.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    // Linear search over 18 entries; the first match sets both directions and ends the call.
    for (const auto& [baud, code] : kStandardSpeeds) {
        if (baud == s.baudRate) {
            cfsetispeed(&t, code);
            cfsetospeed(&t, code);
            return true;
        }
    }
    return false;
}

} // namespace platform
