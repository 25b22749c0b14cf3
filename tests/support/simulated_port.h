#pragma once
// A serial port component wired to an encoder simulator over a real pseudo-terminal pair.

#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "support/failing_device.h"

#include <gtest/gtest.h>

namespace testsupport {

class SimulatedPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        port.SetPort(sim.slavePath());
    }

    EncoderSimulator sim;
    std::map<DeviceOp, int> failures;
    TComPort port{std::make_unique<FailingDevice>(failures)};
};

} // namespace testsupport
