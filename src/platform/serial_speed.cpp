// This file alone speaks the kernel's extended terminal record: its header cannot live beside <termios.h>.
#include "platform/serial_speed.h"

#include "platform/posix_retry.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace platform {

int setCustomSpeed(int fd, int baud) {
    // Zero or a negative rate is refused before the device is touched.
    if (baud <= 0) return EINVAL;
    termios2 t{};
    if (retryOnInterrupt([&] { return ::ioctl(fd, TCGETS2, &t); }) == -1) return errno;
    // Clears the speed codes of both directions, the input one sitting IBSHIFT bits higher, and
    // sets BOTHER in each so the kernel takes c_ispeed and c_ospeed as plain numbers.
    t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    if (retryOnInterrupt([&] { return ::ioctl(fd, TCSETS2, &t); }) == -1) return errno;
    return 0;
}

int readSpeed(int fd, int& baud) {
    termios2 t{};
    if (retryOnInterrupt([&] { return ::ioctl(fd, TCGETS2, &t); }) == -1) return errno;
    baud = static_cast<int>(t.c_ospeed);
    return 0;
}

} // namespace platform
