/*
 * Provides the shared MonotonicClock, reading std::chrono::steady_clock in whole milliseconds; the
 * function-local static is built on first call.
 */
#include "serial/monotonicclock.h"

#include <chrono>

namespace {

class SystemClock final : public MonotonicClock {
public:
    qint64 nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace

const MonotonicClock& systemMonotonicClock() {
    static const SystemClock clock;
    return clock;
}
