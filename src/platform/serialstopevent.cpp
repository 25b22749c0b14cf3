/*
 * Backs the stop event with a non-blocking eventfd. signal adds 1 to its counter, which leaves the
 * descriptor readable for every poller, and reset reads the counter back to zero. Without a
 * descriptor both calls do nothing.
 */
#include "platform/serialstopevent.h"

#include "platform/posix_retry.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

SerialStopEvent::SerialStopEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SerialStopEvent::~SerialStopEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void SerialStopEvent::signal() {
    const std::uint64_t one = 1;
    if (fd_ >= 0) (void)retryOnInterrupt([&] { return ::write(fd_, &one, sizeof one); });
}

void SerialStopEvent::reset() {
    std::uint64_t value = 0;
    // On an unsignalled event the read fails at once instead of blocking.
    if (fd_ >= 0) (void)retryOnInterrupt([&] { return ::read(fd_, &value, sizeof value); });
}

} // namespace platform
