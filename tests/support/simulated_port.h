#pragma once
// A serial port component wired to an encoder simulator over a real pseudo-terminal pair.

#include "failing_device.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"

#include <gtest/gtest.h>

#include <QDir>

namespace testsupport {

class SimulatedPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        port.SetPort(sim.slavePath());
    }

    // Descriptors this process holds now.
    static qsizetype openDescriptors() {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
    }

    EncoderSimulator sim;
    std::map<DeviceOp, int> failures;
    TComPort port{std::make_unique<FailingDevice>(failures)};
};

} // namespace testsupport
