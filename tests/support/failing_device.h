/*
 * Passes each call through to the platform's own serial device, except that any operation listed
 * in the shared failures map returns the mapped error number instead and never reaches the real
 * device. The map is held by reference, so the test owns it and must keep it alive as long as the
 * device. The test can add or remove entries between calls, to make a later operation fail or
 * succeed.
 */
#pragma once
// A real terminal device that fails chosen operations on demand with a chosen error number.

#include "platform/serialdevice.h"

#include <map>

namespace testsupport {

enum class DeviceOp { Open, Close, Buffer, LineSettings, Timeouts, Purge, Write, Read, Pending, Wait, Modem };

class FailingDevice final : public platform::SerialDevice {
public:
    // failures is shared with the test, which may change it while the device is in use.
    explicit FailingDevice(std::map<DeviceOp, int>& failures)
        : real_(platform::createSerialDevice()), failures_(failures) {}

    int open(const QByteArray& path, bool exclusive) override {
        return fail(DeviceOp::Open) ? failure(DeviceOp::Open) : real_->open(path, exclusive);
    }
    bool isOpen() const override { return real_->isOpen(); }
    // The real close runs even when a failure is set, so the device is really closed while the
    // caller is told it failed; only the returned error is replaced.
    int close() override {
        const int error = real_->close();
        return fail(DeviceOp::Close) ? failure(DeviceOp::Close) : error;
    }
    int setBufferSizes(int in, int out) override {
        return fail(DeviceOp::Buffer) ? failure(DeviceOp::Buffer) : real_->setBufferSizes(in, out);
    }
    int applyLineSettings(const platform::SerialLineSettings& s) override {
        return fail(DeviceOp::LineSettings) ? failure(DeviceOp::LineSettings) : real_->applyLineSettings(s);
    }
    int setTimeouts(const platform::SerialTimeouts& t) override {
        return fail(DeviceOp::Timeouts) ? failure(DeviceOp::Timeouts) : real_->setTimeouts(t);
    }
    int purge() override { return fail(DeviceOp::Purge) ? failure(DeviceOp::Purge) : real_->purge(); }
    int write(const char* data, std::int64_t size, std::int64_t& written) override {
        return fail(DeviceOp::Write) ? failure(DeviceOp::Write) : real_->write(data, size, written);
    }
    int read(char* data, std::int64_t size, std::int64_t& received) override {
        return fail(DeviceOp::Read) ? failure(DeviceOp::Read) : real_->read(data, size, received);
    }
    int pendingInput(std::int64_t& count) override {
        return fail(DeviceOp::Pending) ? failure(DeviceOp::Pending) : real_->pendingInput(count);
    }
    int waitForInput(bool watch, const platform::SerialStopEvent* stop, int ms, bool& readable) override {
        return fail(DeviceOp::Wait) ? failure(DeviceOp::Wait) : real_->waitForInput(watch, stop, ms, readable);
    }
    int modemLines(platform::SerialModemLines& lines) override {
        return fail(DeviceOp::Modem) ? failure(DeviceOp::Modem) : real_->modemLines(lines);
    }

private:
    // An entry counts as a failure whatever its value, zero included. Every caller checks fail()
    // before failure(), so at() always finds the key.
    bool fail(DeviceOp op) const { return failures_.count(op) != 0; }
    int failure(DeviceOp op) const { return failures_.at(op); }

    std::unique_ptr<platform::SerialDevice> real_;
    std::map<DeviceOp, int>& failures_;
};

} // namespace testsupport
