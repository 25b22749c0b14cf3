#pragma once
// A wait object that ends a serial wait from outside: signal() wakes every waiter until reset().

namespace platform {

class SerialStopEvent {
public:
    SerialStopEvent();
    ~SerialStopEvent();
    SerialStopEvent(const SerialStopEvent&) = delete;
    SerialStopEvent& operator=(const SerialStopEvent&) = delete;

    void signal();
    void reset();
    // Descriptor that polls readable while the event is signalled; -1 if the system refused to create one.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace platform
