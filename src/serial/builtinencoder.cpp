/*
 * Gives the port list its entries: the ports listed under the two roots, then the built-in
 * simulator, which is started on first use.
 */
#include "serial/builtinencoder.h"

#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"

QByteArray MachineSysRoot() {
    // A variable that is set but empty still replaces the default root.
    return qEnvironmentVariableIsSet("ONDALINE_SYS_TTY_ROOT") ? qgetenv("ONDALINE_SYS_TTY_ROOT")
                                                              : QByteArray("/sys/class/tty");
}

QByteArray MachineDevRoot() {
    return qEnvironmentVariableIsSet("ONDALINE_DEV_ROOT") ? qgetenv("ONDALINE_DEV_ROOT") : QByteArray("/dev");
}

QByteArrayList MachinePorts() {
    QByteArrayList ports;
    TCustomComPort::ListPorts(ports, MachineSysRoot(), MachineDevRoot());
    return ports;
}

BuiltInEncoder::BuiltInEncoder() = default;
BuiltInEncoder::~BuiltInEncoder() = default;

QByteArray BuiltInEncoder::DeviceFor(const QByteArray& entry) {
    if (!IsEntry(entry)) return entry;
    if (!sim_) {
        auto sim = std::make_unique<EncoderSimulator>();
        // sim_ is assigned only after a successful start, so a start that failed is tried again on
        // the next call.
        if (!sim->start()) return {};
        sim_ = std::move(sim);
    }
    return sim_->slavePath();
}

bool BuiltInEncoder::IsRunning() const {
    return sim_ && sim_->isRunning();
}
