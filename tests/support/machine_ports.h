#pragma once
// A fake machine for the port list: an empty /sys/class/tty and a /dev holding links to encoder simulators,
// made the program's port list roots through ONDALINE_SYS_TTY_ROOT and ONDALINE_DEV_ROOT.

#include "simulator/encodersimulator.h"
#include "support/env_guard.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

namespace testsupport {

class MachinePorts {
public:
    MachinePorts() {
        QDir(dir_.path()).mkpath("sys");
        QDir(dir_.path()).mkpath("dev");
        env_.set("ONDALINE_SYS_TTY_ROOT", root() + "/sys");
        env_.set("ONDALINE_DEV_ROOT", dev());
    }
    QByteArray root() const { return QFile::encodeName(dir_.path()); }
    QByteArray dev() const { return root() + "/dev"; }
    QByteArray path(const QByteArray& name) const { return dev() + "/" + name; }

    // A simulator listed as dev/name.
    EncoderSimulator& addEncoder(const QByteArray& name) {
        EncoderSimulator& sim = sims_.emplace_back();
        EXPECT_TRUE(sim.start(path(name))) << sim.errorString().constData();
        return sim;
    }

private:
    QTemporaryDir dir_;
    EnvGuard env_;
    std::deque<EncoderSimulator> sims_;
};

} // namespace testsupport
