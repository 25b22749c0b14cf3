#pragma once
// The serial port component: settings model, opening and closing with their notifications, and the
// synchronous write, read and wait used by the encoder exchange. Every failure raises EComPort.
//
// Apply rule: line settings, time-outs and buffer sizes reach the device at once when they change, except
// while the port is closed, inside BeginUpdate/EndUpdate or while the owner is loading; Open applies them all.
// One thread (the window's); the after-open/after-close notifications may process pending events.

#include "serial/com_settings.h"
#include "serial/com_types.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class SerialDevice;
class SerialStopEvent;
} // namespace platform

// A subscriber of a port (the link indicator is one). Callbacks left empty are not called.
struct TComLink {
    std::function<void(bool connected)> OnConn;
    std::function<void(bool on)> OnCTSChange;
    std::function<void(bool on)> OnDSRChange;
    std::function<void(bool on)> OnRLSDChange;
};

class TCustomComPort : public QObject {
    Q_OBJECT

public:
    explicit TCustomComPort(QObject* parent = nullptr);
    // device: the device to drive (tests hand in one that fails on demand).
    explicit TCustomComPort(std::unique_ptr<platform::SerialDevice> device, QObject* parent = nullptr);
    // Closes the device without notifications or errors: the owner is going away.
    ~TCustomComPort() override;

    bool Connected() const { return connected_; }
    // true opens, false closes, an unchanged value does nothing; while loading only the value is recorded.
    void SetConnected(bool value);
    void Open();
    void Close();

    // Device name; one without "/" is taken under /dev. Changing it on an open port reopens on the new device.
    QByteArray Port() const { return port_; }
    void SetPort(const QByteArray& name);
    QByteArray DevicePath() const;

    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate value);
    int CustomBaudRate() const { return customBaudRate_; }
    void SetCustomBaudRate(int value);
    TDataBits DataBits() const { return dataBits_; }
    void SetDataBits(TDataBits value);
    TStopBits StopBits() const { return stopBits_; }
    void SetStopBits(TStopBits value);
    bool DiscardNull() const { return discardNull_; }
    void SetDiscardNull(bool value);
    char EventChar() const { return eventChar_; }
    void SetEventChar(char value);
    TComParity& Parity() { return parity_; }
    const TComParity& Parity() const { return parity_; }
    TComFlowControl& FlowControl() { return flowControl_; }
    const TComFlowControl& FlowControl() const { return flowControl_; }
    TComTimeouts& Timeouts() { return timeouts_; }
    const TComTimeouts& Timeouts() const { return timeouts_; }
    TComBuffer& Buffer() { return buffer_; }
    const TComBuffer& Buffer() const { return buffer_; }

    // Events an event watcher would follow; stored only: this component never starts a watcher.
    TComEvents Events() const { return events_; }
    void SetEvents(TComEvents value) { events_ = value; }

    void BeginUpdate();
    // Leaving the last update applies every setting to an open port.
    void EndUpdate();
    bool Loading() const { return loading_; }
    // Ending the load opens the port if Connected was set to true meanwhile.
    void SetLoading(bool value);

    // Run after every open and every close, after the links have been told.
    std::function<void()> OnAfterOpen;
    std::function<void()> OnAfterClose;
    std::function<void()> OnBeforeOpen;
    std::function<void()> OnBeforeClose;

    // A link may be registered once; registering it twice or removing an absent one raises CE_RegFailed.
    void RegisterLink(TComLink* link);
    void UnRegisterLink(TComLink* link);

    // Bytes taken by the device (the write is bounded by the write time-outs); empty text writes nothing.
    qint64 WriteText(const QByteArray& text);
    // At most count bytes within the read time-outs; count below 1 returns nothing without a device call.
    QByteArray ReadText(int count);
    qint64 PendingInput();
    // 0 while the open device is there (or the port is closed); otherwise the system error number of its
    // loss: a device that hung up (unplugged, powered off, other side gone) reads as EIO. Never blocks.
    int DeviceLoss();
    // Waits for the events in events (only evRxChar can occur), for stop or for timeoutMs (negative: no
    // limit); on return events holds what occurred, empty after a time-out or a stop.
    void WaitForEvent(TComEvents& events, const platform::SerialStopEvent* stop, int timeoutMs);

    // The machine's serial ports, sorted without regard to case, replacing list's contents. Never fails.
    static void ListPorts(QByteArrayList& list, const QByteArray& sysTtyRoot = "/sys/class/tty",
                          const QByteArray& devRoot = "/dev");

private:
    friend class TComParity;
    friend class TComFlowControl;
    friend class TComTimeouts;
    friend class TComBuffer;

    bool canApply() const;
    void reapplyLineSettings();
    void reapplyTimeouts();
    void reapplyBuffer();
    void applyLineSettings();
    void applyTimeouts();
    void applyBuffer();
    void afterOpen();
    void afterClose();
    void notifyLinks(const std::function<void(TComLink&)>& call);
    void notifyModemLines(bool readDevice);

    std::unique_ptr<platform::SerialDevice> device_;
    QByteArray port_ = "COM1";
    TBaudRate baudRate_ = br9600;
    int customBaudRate_ = 9600;
    TDataBits dataBits_ = dbEight;
    TStopBits stopBits_ = sbOneStopBit;
    bool discardNull_ = false;
    char eventChar_ = 0;
    TComEvents events_ = TComEvents::all();
    TComParity parity_{*this};
    TComFlowControl flowControl_{*this};
    TComTimeouts timeouts_{*this};
    TComBuffer buffer_{*this};
    bool connected_ = false;
    bool loading_ = false;
    int updateCount_ = 0;
    std::vector<TComLink*> links_;
};

class TComPort : public TCustomComPort {
    Q_OBJECT

public:
    using TCustomComPort::TCustomComPort;
};
