#pragma once
// The setting groups a serial port owns: parity, flow control, time-outs and buffer sizes. Every setter
// stores its value and, only when the value changed, has the port re-apply the group (see the apply rule in
// TCustomComPort). A failure to apply leaves the new value stored and raises EComPort.

#include "platform/serialdevice.h"
#include "serial/com_types.h"

#include <cstdint>

class TCustomComPort;

class TComParity {
public:
    explicit TComParity(TCustomComPort& port) : port_(port) {}

    TParityBits Bits() const { return bits_; }
    bool Check() const { return check_; }
    bool Replace() const { return replace_; }
    std::uint8_t ReplaceChar() const { return replaceChar_; }
    void SetBits(TParityBits value);
    void SetCheck(bool value);
    void SetReplace(bool value);
    void SetReplaceChar(std::uint8_t value);

private:
    template <typename T> void change(T& field, T value);
    TCustomComPort& port_;
    TParityBits bits_ = prNone;
    bool check_ = false;
    bool replace_ = false;
    std::uint8_t replaceChar_ = 0;
};

class TComFlowControl {
public:
    explicit TComFlowControl(TCustomComPort& port) : port_(port) {}

    bool OutCTSFlow() const { return outCTSFlow_; }
    bool OutDSRFlow() const { return outDSRFlow_; }
    TDTRFlowControl ControlDTR() const { return controlDTR_; }
    TRTSFlowControl ControlRTS() const { return controlRTS_; }
    bool XonXoffOut() const { return xonXoffOut_; }
    bool XonXoffIn() const { return xonXoffIn_; }
    bool DSRSensitivity() const { return dsrSensitivity_; }
    bool TxContinueOnXoff() const { return txContinueOnXoff_; }
    std::uint8_t XonChar() const { return xonChar_; }
    std::uint8_t XoffChar() const { return xoffChar_; }

    void SetOutCTSFlow(bool value);
    void SetOutDSRFlow(bool value);
    void SetControlDTR(TDTRFlowControl value);
    void SetControlRTS(TRTSFlowControl value);
    void SetXonXoffOut(bool value);
    void SetXonXoffIn(bool value);
    void SetDSRSensitivity(bool value);
    void SetTxContinueOnXoff(bool value);
    void SetXonChar(std::uint8_t value);
    void SetXoffChar(std::uint8_t value);

    // The mode the fields amount to (fcCustom when they match none of the three named modes).
    TFlowControl FlowControl() const;
    // fcCustom leaves the fields alone; the others set the fields of that mode. Re-applies every time.
    void SetFlowControl(TFlowControl value);

private:
    template <typename T> void change(T& field, T value);
    TCustomComPort& port_;
    bool outCTSFlow_ = false;
    bool outDSRFlow_ = false;
    TDTRFlowControl controlDTR_ = dtrDisable;
    TRTSFlowControl controlRTS_ = rtsDisable;
    bool xonXoffOut_ = false;
    bool xonXoffIn_ = false;
    bool dsrSensitivity_ = false;
    bool txContinueOnXoff_ = false;
    std::uint8_t xonChar_ = 17;
    std::uint8_t xoffChar_ = 19;
};

// Milliseconds. A read interval of -1 means no limit between received bytes; total limits of 0 mean none.
class TComTimeouts {
public:
    explicit TComTimeouts(TCustomComPort& port) : port_(port) {}

    std::int32_t ReadInterval() const { return values_.readInterval; }
    std::int32_t ReadTotalMultiplier() const { return values_.readTotalMultiplier; }
    std::int32_t ReadTotalConstant() const { return values_.readTotalConstant; }
    std::int32_t WriteTotalMultiplier() const { return values_.writeTotalMultiplier; }
    std::int32_t WriteTotalConstant() const { return values_.writeTotalConstant; }
    // The five values as the device takes them.
    const platform::SerialTimeouts& Values() const { return values_; }
    void SetReadInterval(std::int32_t value);
    void SetReadTotalMultiplier(std::int32_t value);
    void SetReadTotalConstant(std::int32_t value);
    void SetWriteTotalMultiplier(std::int32_t value);
    void SetWriteTotalConstant(std::int32_t value);

private:
    void change(std::int32_t& field, std::int32_t value);
    TCustomComPort& port_;
    platform::SerialTimeouts values_;
};

// Queue sizes in bytes. The terminal driver's queues are fixed on this platform: the sizes only shape the
// XON/XOFF limits the driver would use elsewhere, and are kept for the settings.
class TComBuffer {
public:
    explicit TComBuffer(TCustomComPort& port) : port_(port) {}

    int InputSize() const { return inputSize_; }
    int OutputSize() const { return outputSize_; }
    void SetInputSize(int value);
    void SetOutputSize(int value);

private:
    void change(int& field, int value);
    TCustomComPort& port_;
    int inputSize_ = 1024;
    int outputSize_ = 1024;
};
