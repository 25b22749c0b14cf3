// The serial device on the POSIX terminal interface.
#include "platform/posix_retry.h"
#include "platform/serial_speed.h"
#include "platform/serial_termios.h"
#include "platform/serialdevice.h"
#include "platform/serialstopevent.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A time limit that may be absent ("no limit").
class Deadline {
public:
    static Deadline after(std::optional<std::int64_t> ms) {
        Deadline d;
        if (ms) d.end_ = Clock::now() + std::chrono::milliseconds(std::max<std::int64_t>(0, *ms));
        return d;
    }
    // Milliseconds left for poll(): -1 without a limit, 0 once passed.
    int pollTimeout() const {
        if (!end_) return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*end_ - Clock::now()).count();
        return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1 << 30));
    }
    bool passed() const { return end_ && Clock::now() >= *end_; }

private:
    std::optional<Clock::time_point> end_;
};

std::optional<std::int64_t> totalLimit(std::int32_t multiplier, std::int32_t constant, std::int64_t size) {
    if (multiplier == 0 && constant == 0) return std::nullopt;
    return std::int64_t(multiplier) * size + constant;
}

// Waits for events on fd; 0 on time-out, otherwise the returned events of fd (stopped tells a signalled stop).
int pollDevice(int fd, short events, const SerialStopEvent* stop, const Deadline& deadline, short& revents,
               bool& stopped) {
    pollfd fds[2] = {{fd, events, 0}, {stop ? stop->descriptor() : -1, POLLIN, 0}};
    const nfds_t count = (stop && stop->descriptor() >= 0) ? 2 : 1;
    int r;
    do {
        r = ::poll(fds, count, deadline.pollTimeout());
    } while (r == -1 && errno == EINTR);
    if (r == -1) return -1;
    revents = fds[0].revents;
    stopped = count == 2 && (fds[1].revents & POLLIN);
    return r;
}

// The C library reads the record back after setting it and may report EINVAL when the data bits or the
// parity did not take. A pseudo-terminal always keeps 8 bits without parity and takes the rest of the record:
// such a device is usable as it is, so that outcome counts as applied.
bool keptEightBitsNoParity(int fd) {
    termios now{};
    return ::tcgetattr(fd, &now) == 0 && (now.c_cflag & CSIZE) == CS8 && !(now.c_cflag & PARENB);
}

bool hungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

bool noModemLines(int error) {
    return error == ENOTTY || error == EINVAL;
}

int setLine(int fd, int bit, SerialLineLevel level) {
    if (level == SerialLineLevel::Handshake) return 0;
    const unsigned long request = level == SerialLineLevel::High ? TIOCMBIS : TIOCMBIC;
    if (retryOnInterrupt([&] { return ::ioctl(fd, request, &bit); }) == -1 && !noModemLines(errno)) return errno;
    return 0;
}

class TermiosDevice final : public SerialDevice {
public:
    ~TermiosDevice() override {
        if (fd_ >= 0) ::close(fd_);
    }

    int open(const QByteArray& path, bool exclusive) override {
        if (fd_ >= 0) return EBUSY;
        const int fd =
            retryOnInterrupt([&] { return ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
        if (fd == -1) return errno;
        // Something that is no terminal fails later, when the line settings are applied.
        if (exclusive && ::ioctl(fd, TIOCEXCL) == -1 && errno != ENOTTY && errno != EINVAL) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        fd_ = fd;
        return 0;
    }

    bool isOpen() const override { return fd_ >= 0; }

    int close() override {
        if (fd_ < 0) return EBADF;
        // Not retried: Linux releases the descriptor even when close() reports EINTR.
        const int r = ::close(fd_);
        fd_ = -1;
        return r == -1 ? errno : 0;
    }

    int setBufferSizes(int, int) override { return fd_ < 0 ? EBADF : 0; } // the kernel's queues are fixed

    int applyLineSettings(const SerialLineSettings& s) override {
        if (fd_ < 0) return EBADF;
        termios t{};
        if (::tcgetattr(fd_, &t) == -1) return errno;
        const bool standard = fillTermios(s, t);
        if (retryOnInterrupt([&] { return ::tcsetattr(fd_, TCSANOW, &t); }) == -1)
            if (errno != EINVAL || !keptEightBitsNoParity(fd_)) return errno;
        if (!standard)
            if (const int error = setCustomSpeed(fd_, s.baudRate)) return error;
        if (const int error = setLine(fd_, TIOCM_DTR, s.dtr)) return error;
        return setLine(fd_, TIOCM_RTS, s.rts);
    }

    int setTimeouts(const SerialTimeouts& timeouts) override {
        if (fd_ < 0) return EBADF;
        timeouts_ = timeouts;
        return 0;
    }

    int purge() override {
        if (fd_ < 0) return EBADF;
        return ::tcflush(fd_, TCIOFLUSH) == -1 ? errno : 0;
    }

    int write(const char* data, std::int64_t size, std::int64_t& written) override;
    int read(char* data, std::int64_t size, std::int64_t& received) override;

    int pendingInput(std::int64_t& count) override {
        int n = 0;
        if (fd_ < 0) return EBADF;
        if (::ioctl(fd_, FIONREAD, &n) == -1) return errno;
        count = n;
        return 0;
    }

    int waitForInput(bool watchInput, const SerialStopEvent* stop, int timeoutMs, bool& readable) override {
        readable = false;
        if (fd_ < 0) return EBADF;
        short revents = 0;
        bool stopped = false;
        const auto deadline = Deadline::after(timeoutMs < 0 ? std::nullopt : std::optional<std::int64_t>(timeoutMs));
        if (pollDevice(fd_, watchInput ? POLLIN : 0, stop, deadline, revents, stopped) == -1) return errno;
        if (revents & POLLNVAL) return EBADF;
        if (revents & (POLLERR | POLLHUP)) // the device went away (unplugged, other side closed)
            return EIO;
        readable = watchInput && (revents & POLLIN) != 0;
        return 0;
    }

    int modemLines(SerialModemLines& lines) override {
        lines = {};
        if (fd_ < 0) return EBADF;
        int bits = 0;
        if (::ioctl(fd_, TIOCMGET, &bits) == -1) return noModemLines(errno) ? 0 : errno;
        lines.cts = bits & TIOCM_CTS;
        lines.dsr = bits & TIOCM_DSR;
        lines.ring = bits & TIOCM_RNG;
        lines.carrier = bits & TIOCM_CAR;
        return 0;
    }

private:
    int fd_ = -1;
    SerialTimeouts timeouts_;
};

int TermiosDevice::write(const char* data, std::int64_t size, std::int64_t& written) {
    written = 0;
    if (fd_ < 0) return EBADF;
    const auto deadline =
        Deadline::after(totalLimit(timeouts_.writeTotalMultiplier, timeouts_.writeTotalConstant, size));
    while (written < size) {
        const auto n = retryOnInterrupt([&] { return ::write(fd_, data + written, size_t(size - written)); });
        if (n > 0) {
            written += n;
            continue;
        }
        if (n == -1 && errno != EAGAIN) return errno;
        short revents = 0;
        bool stopped = false;
        if (deadline.passed() || pollDevice(fd_, POLLOUT, nullptr, deadline, revents, stopped) == 0)
            return 0; // the write time-out passed: what was taken stands
    }
    return 0;
}

int TermiosDevice::read(char* data, std::int64_t size, std::int64_t& received) {
    received = 0;
    if (fd_ < 0) return EBADF;
    // An interval of -1 with no total limit asks for what is already there, at once.
    const bool immediate =
        timeouts_.readInterval == -1 && timeouts_.readTotalMultiplier == 0 && timeouts_.readTotalConstant == 0;
    const auto total = Deadline::after(totalLimit(timeouts_.readTotalMultiplier, timeouts_.readTotalConstant, size));
    const std::optional<std::int64_t> interval =
        timeouts_.readInterval > 0 ? std::optional<std::int64_t>(timeouts_.readInterval) : std::nullopt;
    while (received < size) {
        const auto n = retryOnInterrupt([&] { return ::read(fd_, data + received, size_t(size - received)); });
        if (n > 0) {
            received += n;
            continue;
        }
        // With VMIN and VTIME at 0 a read finds 0 bytes when nothing is waiting; only a hang-up makes it final.
        if (n == 0 && hungUp(fd_)) return received > 0 ? 0 : EIO;
        if (n == -1 && errno != EAGAIN) return errno;
        if (immediate || total.passed()) return 0;
        // Between bytes the interval limit applies as well; before the first byte only the total one.
        const Deadline limit =
            (received > 0 && interval && (total.pollTimeout() < 0 || *interval < total.pollTimeout()))
                ? Deadline::after(interval)
                : total;
        short revents = 0;
        bool stopped = false;
        if (pollDevice(fd_, POLLIN, nullptr, limit, revents, stopped) == 0) return 0;
    }
    return 0;
}

} // namespace

std::unique_ptr<SerialDevice> createSerialDevice() {
    return std::make_unique<TermiosDevice>();
}

} // namespace platform
