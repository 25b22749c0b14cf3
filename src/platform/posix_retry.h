#pragma once
// The one place where system calls interrupted by a signal are started again.

#include <cerrno>

namespace platform {

// Calls call() until it does not fail with EINTR; returns its last result (errno tells the failure).
template <typename Call> auto retryOnInterrupt(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

} // namespace platform
