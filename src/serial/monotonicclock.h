#pragma once
// The clock of due times: monotonic, in milliseconds from an arbitrary origin. Setting the machine's date
// does not move it. Tests hand in a clock of their own.

#include <QtGlobal>

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual qint64 nowMs() const = 0;
};

// The system's monotonic clock.
const MonotonicClock& systemMonotonicClock();
