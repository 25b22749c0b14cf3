#pragma once
// A clock that moves only when the test moves it.

#include "serial/monotonicclock.h"

#include <atomic>

namespace testsupport {

class SettableClock final : public MonotonicClock {
public:
    qint64 nowMs() const override { return now_; }
    void set(qint64 ms) { now_ = ms; }
    void advance(qint64 ms) { now_ += ms; }

private:
    std::atomic<qint64> now_{1'000'000};
};

} // namespace testsupport
