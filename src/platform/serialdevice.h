#pragma once
// A serial device seen by the serial port component: open/close, line settings, time-outs, transfers and waits.
//
// Every operation returns 0 on success or the system error number (errno) of the failure; the component turns
// that number into its own error. Calls on a closed device fail with EBADF. One device object, one thread.

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };
// Output level wanted on a control line (DTR or RTS). Handshake leaves the line to the driver's flow control.
enum class SerialLineLevel { Low, High, Handshake };

// Line settings, already reduced to what a POSIX terminal can express.
struct SerialLineSettings {
    int baudRate = 9600;
    int dataBits = 8; // 5 to 8
    SerialParity parity = SerialParity::None;
    bool parityCheck = false; // check the parity of received bytes
    SerialStopBits stopBits = SerialStopBits::One;
    bool rtsCtsFlow = false; // hardware flow control both ways
    bool xonXoffOut = false; // obey XON/XOFF from the other side
    bool xonXoffIn = false;  // send XON/XOFF when our input fills
    std::uint8_t xonChar = 17;
    std::uint8_t xoffChar = 19;
    SerialLineLevel dtr = SerialLineLevel::Low;
    SerialLineLevel rts = SerialLineLevel::Low;
};

// Milliseconds; the meaning follows the serial port component's time-out record. A read interval of -1 means
// "no interval limit"; total values of 0 mean "no total limit".
struct SerialTimeouts {
    std::int32_t readInterval = -1;
    std::int32_t readTotalMultiplier = 0;
    std::int32_t readTotalConstant = 0;
    std::int32_t writeTotalMultiplier = 100;
    std::int32_t writeTotalConstant = 1000;
};

struct SerialModemLines {
    bool cts = false;
    bool dsr = false;
    bool ring = false;
    bool carrier = false;
};

class SerialStopEvent;

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Opens the device at path for reading and writing, as a non-controlling terminal; exclusive asks that no
    // other process may open it while we hold it.
    virtual int open(const QByteArray& path, bool exclusive) = 0;
    virtual bool isOpen() const = 0;
    // Releases the device; the device counts as closed afterwards even when the system reports an error.
    virtual int close() = 0;

    virtual int setBufferSizes(int inputSize, int outputSize) = 0;
    virtual int applyLineSettings(const SerialLineSettings& settings) = 0;
    virtual int setTimeouts(const SerialTimeouts& timeouts) = 0;
    // Drops what is waiting to be sent or read.
    virtual int purge() = 0;

    // Writes size bytes, waiting for the line at most as long as the write time-outs allow; written receives
    // the number of bytes taken by the device (fewer than size when the time-out passed).
    virtual int write(const char* data, std::int64_t size, std::int64_t& written) = 0;
    // Reads at most size bytes within the read time-outs; received receives the number of bytes read.
    virtual int read(char* data, std::int64_t size, std::int64_t& received) = 0;
    // Number of received bytes waiting to be read.
    virtual int pendingInput(std::int64_t& count) = 0;
    // Waits until a byte can be read (when watchInput), stop (if given) is signalled or timeoutMs passes
    // (negative: no limit). readable tells whether input is waiting. A device that hung up fails with EIO.
    virtual int waitForInput(bool watchInput, const SerialStopEvent* stop, int timeoutMs, bool& readable) = 0;
    // A device without modem lines (a pseudo-terminal) reports them all off without an error.
    virtual int modemLines(SerialModemLines& lines) = 0;
};

// The device of this platform (POSIX terminal interface).
std::unique_ptr<SerialDevice> createSerialDevice();

} // namespace platform
