/*
 * Drives a platform serial device from this component's settings. Setters store a value and send
 * it to the device only when canApply allows: the port is open, no BeginUpdate bracket is pending
 * and the owner is not loading. Open opens the device, then applies buffer sizes, line settings
 * and time-outs in that order, and closes it again if any of them fails. Open and Close tell the
 * registered links, the modem-line callbacks and the OnBefore/OnAfter callbacks in a fixed order.
 * Write, read, pending-input and wait calls go straight to the device, and any nonzero error
 * number becomes a RaiseComError.
 */
#include "serial/tcomport.h"

#include "core/text.h"
#include "platform/port_list.h"
#include "platform/serialdevice.h"
#include "serial/ecomport.h"

#include <algorithm>

namespace {

// Parity maps one to one; prNone, and any value outside the listed cases, falls through to None.
platform::SerialParity toDevice(TParityBits bits) {
    switch (bits) {
    case prOdd:
        return platform::SerialParity::Odd;
    case prEven:
        return platform::SerialParity::Even;
    case prMark:
        return platform::SerialParity::Mark;
    case prSpace:
        return platform::SerialParity::Space;
    case prNone:
        break;
    }
    return platform::SerialParity::None;
}

// Only 1.5 and 2 stop bits are named; sbOneStopBit and any other value give One.
platform::SerialStopBits toDevice(TStopBits bits) {
    switch (bits) {
    case sbOne5StopBits:
        return platform::SerialStopBits::OneAndHalf;
    case sbTwoStopBits:
        return platform::SerialStopBits::Two;
    case sbOneStopBit:
        break;
    }
    return platform::SerialStopBits::One;
}

// Enable holds DTR high and handshake hands the line to the device; disable and any other value
// hold it low.
platform::SerialLineLevel toDevice(TDTRFlowControl control) {
    switch (control) {
    case dtrEnable:
        return platform::SerialLineLevel::High;
    case dtrHandshake:
        return platform::SerialLineLevel::Handshake;
    case dtrDisable:
        break;
    }
    return platform::SerialLineLevel::Low;
}

// A terminal cannot toggle RTS around each transmission: toggle keeps the line raised.
platform::SerialLineLevel toDevice(TRTSFlowControl control) {
    switch (control) {
    case rtsEnable:
    case rtsToggle:
        return platform::SerialLineLevel::High;
    case rtsHandshake:
        return platform::SerialLineLevel::Handshake;
    case rtsDisable:
        break;
    }
    return platform::SerialLineLevel::Low;
}

} // namespace

// The device comes from the platform factory, and construction continues in the constructor that
// takes a device.
TCustomComPort::TCustomComPort(QObject* parent) : TCustomComPort(platform::createSerialDevice(), parent) {}

// The port owns the device from here on, and every method dereferences device_ without checking
// it, so it must be non-null.
TCustomComPort::TCustomComPort(std::unique_ptr<platform::SerialDevice> device, QObject* parent)
    : QObject(parent), device_(std::move(device)) {}

// The purge and close results are dropped, and no link or callback is told: raising from a
// destructor would end the program.
TCustomComPort::~TCustomComPort() {
    if (device_->isOpen()) {
        (void)device_->purge();
        (void)device_->close();
    }
}

// While loading, only the flag changes and SetLoading(false) opens the port later. Otherwise only
// a real change calls Open or Close, and each of those also returns early when the device is
// already in the wanted state.
void TCustomComPort::SetConnected(bool value) {
    if (loading_) {
        connected_ = value;
        return;
    }
    if (value != connected_) value ? Open() : Close();
}

// Example: "ttyUSB0" gives "/dev/ttyUSB0", "/dev/pts/3" is kept as it is, and the default "COM1"
// gives "/dev/COM1".
QByteArray TCustomComPort::DevicePath() const {
    return port_.contains('/') ? port_ : "/dev/" + port_;
}

void TCustomComPort::Open() {
    if (device_->isOpen()) return;
    // OnBeforeOpen runs even when the open below then fails.
    if (OnBeforeOpen) OnBeforeOpen();
    // A failed open raises here, before connected_ is set, so Connected stays false.
    if (const int error = device_->open(DevicePath(), true)) RaiseComError(CE_OpenFailed, error);
    // Set before the settings are applied. The catch puts it back to false and closes the device,
    // so a failure in any of the three steps leaves a closed port and Connected false, and the
    // original exception is rethrown.
    connected_ = true;
    try {
        applyBuffer();
        applyLineSettings();
        applyTimeouts();
    } catch (...) {
        (void)device_->close();
        connected_ = false;
        throw;
    }
    // Links and callbacks hear of the open only once every setting has reached the device.
    afterOpen();
}

// The descriptor is released even when dropping the queued bytes fails (a device that went away refuses
// everything): otherwise such a port could never be closed nor opened again. The failure is reported once the
// port is closed.
void TCustomComPort::Close() {
    if (!device_->isOpen()) return;
    // Links that follow modem lines are told first, with a default SerialModemLines value and no
    // device read, so closing cannot fail here.
    notifyModemLines(false);
    if (OnBeforeClose) OnBeforeClose();
    // The purge error is kept, and raised at the end only after the port is fully closed and the
    // links have been told.
    const int purgeError = device_->purge();
    (void)device_->close();
    connected_ = false;
    afterClose();
    if (purgeError) RaiseComError(CE_PurgeFailed, purgeError);
}

// Order: links see the connection, then OnAfterOpen runs, then the modem lines are read. A
// modem-read error is raised after the others have already seen the port as open.
void TCustomComPort::afterOpen() {
    notifyLinks([](TComLink& link) {
        if (link.OnConn) link.OnConn(true);
    });
    if (OnAfterOpen) OnAfterOpen();
    notifyModemLines(true);
}

void TCustomComPort::afterClose() {
    notifyLinks([](TComLink& link) {
        if (link.OnConn) link.OnConn(false);
    });
    if (OnAfterClose) OnAfterClose();
}

// Callbacks may process events and so register or remove links meanwhile: walk a copy, skip removed ones.
void TCustomComPort::notifyLinks(const std::function<void(TComLink&)>& call) {
    // Links registered during a callback are not called in this pass; links removed meanwhile fail
    // the find check and are skipped.
    const auto snapshot = links_;
    for (TComLink* link : snapshot)
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) call(*link);
}

// Modem lines are read only when a link follows one of them; none of the program's links does.
void TCustomComPort::notifyModemLines(bool readDevice) {
    // When no link has a modem callback, the device is not read, so no modem error can occur.
    const bool wanted = std::any_of(links_.begin(), links_.end(), [](const TComLink* l) {
        return l->OnCTSChange || l->OnDSRChange || l->OnRLSDChange;
    });
    if (!wanted) return;
    platform::SerialModemLines lines;
    // On close (readDevice false) the lines are not read, and links get the default-constructed
    // values.
    if (readDevice)
        if (const int error = device_->modemLines(lines)) RaiseComError(CE_ModemStatFailed, error);
    notifyLinks([&](TComLink& link) {
        if (link.OnCTSChange) link.OnCTSChange(lines.cts);
        if (link.OnDSRChange) link.OnDSRChange(lines.dsr);
        if (link.OnRLSDChange) link.OnRLSDChange(lines.carrier);
    });
}

void TCustomComPort::SetPort(const QByteArray& name) {
    // The same name does nothing, so an open port is not reopened needlessly.
    if (name == port_) return;
    port_ = name;
    // While loading, or on a closed port, only the name is stored. On an open port, Close then
    // Open give the full notifications; if Open fails, the port stays closed.
    if (device_->isOpen() && !loading_) {
        Close();
        Open();
    }
}

void TCustomComPort::SetBaudRate(TBaudRate value) {
    // An unchanged value returns early and costs no device call; the other setters follow the same
    // rule.
    if (value == baudRate_) return;
    baudRate_ = value;
    reapplyLineSettings();
}

void TCustomComPort::SetCustomBaudRate(int value) {
    if (value == customBaudRate_) return;
    customBaudRate_ = value;
    // The custom rate reaches the device only while brCustom is selected; otherwise it is kept for
    // later.
    if (baudRate_ == brCustom) reapplyLineSettings();
}

void TCustomComPort::SetDataBits(TDataBits value) {
    if (value == dataBits_) return;
    dataBits_ = value;
    reapplyLineSettings();
}

void TCustomComPort::SetStopBits(TStopBits value) {
    if (value == stopBits_) return;
    stopBits_ = value;
    reapplyLineSettings();
}

// A terminal has no driver-side null discarding nor event character: both are kept as settings only.
void TCustomComPort::SetDiscardNull(bool value) {
    discardNull_ = value;
}
void TCustomComPort::SetEventChar(char value) {
    eventChar_ = value;
}

void TCustomComPort::BeginUpdate() {
    // Brackets nest: only the last EndUpdate applies the settings.
    ++updateCount_;
}

void TCustomComPort::EndUpdate() {
    // An EndUpdate with no pending BeginUpdate is ignored. The outermost one applies all three
    // groups to an open port, whether or not they changed, and in the same order as Open.
    if (updateCount_ > 0 && --updateCount_ == 0 && canApply()) {
        applyBuffer();
        applyLineSettings();
        applyTimeouts();
    }
}

void TCustomComPort::SetLoading(bool value) {
    if (value == loading_) return;
    loading_ = value;
    // If Connected was set to true during the load, it is first reset so that an open failure,
    // which raises before Open sets it, leaves Connected false.
    if (!loading_ && connected_ && !device_->isOpen()) {
        connected_ = false;
        Open();
    }
}

bool TCustomComPort::canApply() const {
    return device_->isOpen() && updateCount_ == 0 && !loading_;
}

// These run after each setter, and the friend setting classes (parity, flow, time-outs, buffer)
// can call them too; all three use the same canApply gate.
void TCustomComPort::reapplyLineSettings() {
    if (canApply()) applyLineSettings();
}

void TCustomComPort::reapplyTimeouts() {
    if (canApply()) applyTimeouts();
}

void TCustomComPort::reapplyBuffer() {
    if (canApply()) applyBuffer();
}

void TCustomComPort::applyLineSettings() {
    platform::SerialLineSettings s;
    // A predefined rate is converted by BaudRateValue; brCustom uses customBaudRate_ as given.
    s.baudRate = baudRate_ == brCustom ? customBaudRate_ : BaudRateValue(baudRate_);
    // Data bits are 5 plus the enumerator's position; for example, position 3 gives 8 bits.
    s.dataBits = 5 + int(dataBits_);
    s.parity = toDevice(parity_.Bits());
    s.parityCheck = parity_.Check();
    s.stopBits = toDevice(stopBits_);
    // Hardware RTS/CTS flow is on when output follows CTS or when RTS is in handshake mode; either
    // one is enough.
    s.rtsCtsFlow = flowControl_.OutCTSFlow() || flowControl_.ControlRTS() == rtsHandshake;
    s.xonXoffOut = flowControl_.XonXoffOut();
    s.xonXoffIn = flowControl_.XonXoffIn();
    s.xonChar = flowControl_.XonChar();
    s.xoffChar = flowControl_.XoffChar();
    s.dtr = toDevice(flowControl_.ControlDTR());
    s.rts = toDevice(flowControl_.ControlRTS());
    if (const int error = device_->applyLineSettings(s)) RaiseComError(CE_SetStateFailed, error);
}

void TCustomComPort::applyTimeouts() {
    if (const int error = device_->setTimeouts(timeouts_.Values())) RaiseComError(CE_TimeoutsFailed, error);
}

void TCustomComPort::applyBuffer() {
    if (const int error = device_->setBufferSizes(buffer_.InputSize(), buffer_.OutputSize()))
        RaiseComError(CE_SetupComFailed, error);
}

void TCustomComPort::RegisterLink(TComLink* link) {
    // A null link or one already registered raises CE_RegFailed, and nothing is added.
    if (!link || std::find(links_.begin(), links_.end(), link) != links_.end()) RaiseComError(CE_RegFailed);
    links_.push_back(link);
}

void TCustomComPort::UnRegisterLink(TComLink* link) {
    const auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end()) RaiseComError(CE_RegFailed);
    links_.erase(it);
}

qint64 TCustomComPort::WriteText(const QByteArray& text) {
    // Checked before the open test, so empty text on a closed port returns 0 without raising.
    if (text.isEmpty()) return 0;
    if (!device_->isOpen()) RaiseComError(CEPortNotOpen);
    std::int64_t written = 0;
    if (const int error = device_->write(text.constData(), text.size(), written)) RaiseComError(CE_WriteFailed, error);
    return written;
}

QByteArray TCustomComPort::ReadText(int count) {
    // Checked before the open test: a count below 1 on a closed port returns empty without
    // raising.
    if (count < 1) return {};
    if (!device_->isOpen()) RaiseComError(CEPortNotOpen);
    QByteArray data(count, Qt::Uninitialized);
    std::int64_t received = 0;
    if (const int error = device_->read(data.data(), count, received)) RaiseComError(CE_ReadFailed, error);
    // The buffer is sized for count bytes and cut to what arrived; for example, count 64 with 10
    // received returns 10 bytes.
    data.truncate(qsizetype(received));
    return data;
}

qint64 TCustomComPort::PendingInput() {
    std::int64_t count = 0;
    // There is no open check here; a closed port's answer depends on the device.
    if (const int error = device_->pendingInput(count)) RaiseComError(CE_ClearComFailed, error);
    return count;
}

int TCustomComPort::DeviceLoss() {
    if (!device_->isOpen()) return 0;
    bool readable = false;
    // The wait asks for no input and has a zero time-out, so it returns at once. Its error number
    // is the loss, and the readable flag is ignored.
    return device_->waitForInput(false, nullptr, 0, readable);
}

void TCustomComPort::WaitForEvent(TComEvents& events, const platform::SerialStopEvent* stop, int timeoutMs) {
    bool readable = false;
    // Input is waited for only when evRxChar is in events; stop and timeoutMs are passed through
    // to the device.
    if (const int error = device_->waitForInput(events.contains(evRxChar), stop, timeoutMs, readable))
        RaiseComError(CE_WaitFailed, error);
    events.clear();
    if (readable) events.insert(evRxChar);
}

void TCustomComPort::ListPorts(QByteArrayList& list, const QByteArray& sysTtyRoot, const QByteArray& devRoot) {
    QByteArrayList names = platform::listSerialPorts(sysTtyRoot, devRoot);
    // Names are ordered without regard to case, and bytes break ties, so the order is fixed; for
    // example, "TTYS1" comes before "ttyS1". Exact duplicates end up next to each other, which
    // lets unique remove them.
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        const int c = textrules::compareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    list = names;
}
