#pragma once
// Where the port list's entries come from: the machine's serial ports, then the encoder simulator that runs
// inside the program ("Simulateur RDS"), so that the program can be tried without an encoder.

#include <QByteArray>
#include <QByteArrayList>

#include <memory>

class EncoderSimulator;

// The machine's serial ports, sorted. The lister's roots may be replaced by ONDALINE_SYS_TTY_ROOT and
// ONDALINE_DEV_ROOT (the end-to-end tests point them at a folder holding a link to their own simulator).
QByteArrayList MachinePorts();
// The roots MachinePorts reads: /sys/class/tty and /dev unless the environment says otherwise.
QByteArray MachineSysRoot();
QByteArray MachineDevRoot();

// The simulated encoder offered as the port list's last entry.
class BuiltInEncoder {
public:
    BuiltInEncoder();
    ~BuiltInEncoder();

    static QByteArray EntryName() { return "Simulateur RDS"; }
    static bool IsEntry(const QByteArray& entry) { return entry == EntryName(); }

    // The device name to open for a port list entry: the simulator's device for EntryName (the simulator
    // starts on first use; empty when the system refuses a pseudo-terminal), any other entry unchanged.
    QByteArray DeviceFor(const QByteArray& entry);
    bool IsRunning() const;
    // Null until first started.
    EncoderSimulator* Simulator() const { return sim_.get(); }

private:
    std::unique_ptr<EncoderSimulator> sim_;
};
