/*
 * Implements the setters of the four setting groups. Each setter goes through storeAndApply, which
 * writes the field and, only when the value differs, has the owning port re-apply that group's
 * settings. Parity and flow control call reapplyLineSettings, time-outs reapplyTimeouts and
 * buffers reapplyBuffer. The flow-control mode is not a field of its own: it is worked out from
 * the RTS, CTS and XON/XOFF fields and written back into them.
 */
#include "serial/com_settings.h"

#include "serial/tcomport.h"

namespace {

// Stores value; runs apply only when the value changed.
template <typename T, typename Apply> void storeAndApply(T& field, T value, Apply apply) {
    // Setting a value equal to the current one costs no device call.
    if (field == value) return;
    // The field is written before apply runs, so a failure while applying leaves the new value
    // stored.
    field = value;
    apply();
}

} // namespace

template <typename T> void TComParity::change(T& field, T value) {
    storeAndApply(field, value, [this] { port_.reapplyLineSettings(); });
}

void TComParity::SetBits(TParityBits value) {
    change(bits_, value);
}
void TComParity::SetCheck(bool value) {
    change(check_, value);
}
void TComParity::SetReplace(bool value) {
    change(replace_, value);
}
void TComParity::SetReplaceChar(std::uint8_t value) {
    change(replaceChar_, value);
}

template <typename T> void TComFlowControl::change(T& field, T value) {
    storeAndApply(field, value, [this] { port_.reapplyLineSettings(); });
}

void TComFlowControl::SetOutCTSFlow(bool value) {
    change(outCTSFlow_, value);
}
void TComFlowControl::SetOutDSRFlow(bool value) {
    change(outDSRFlow_, value);
}
void TComFlowControl::SetControlDTR(TDTRFlowControl value) {
    change(controlDTR_, value);
}
void TComFlowControl::SetControlRTS(TRTSFlowControl value) {
    change(controlRTS_, value);
}
void TComFlowControl::SetXonXoffOut(bool value) {
    change(xonXoffOut_, value);
}
void TComFlowControl::SetXonXoffIn(bool value) {
    change(xonXoffIn_, value);
}
void TComFlowControl::SetDSRSensitivity(bool value) {
    change(dsrSensitivity_, value);
}
void TComFlowControl::SetTxContinueOnXoff(bool value) {
    change(txContinueOnXoff_, value);
}
void TComFlowControl::SetXonChar(std::uint8_t value) {
    change(xonChar_, value);
}
void TComFlowControl::SetXoffChar(std::uint8_t value) {
    change(xoffChar_, value);
}

TFlowControl TComFlowControl::FlowControl() const {
    // XON/XOFF counts for a named mode only when both directions agree: in without out, or out
    // without in, gives fcCustom.
    const bool xonXoff = xonXoffIn_ && xonXoffOut_;
    const bool noXonXoff = !xonXoffIn_ && !xonXoffOut_;
    // Worked example: controlRTS_ rtsHandshake, outCTSFlow_ true and both XON/XOFF flags false
    // give fcHardware. The same fields with rtsEnable give fcCustom. DTR, DSR and the XON/XOFF
    // characters play no part.
    if (controlRTS_ == rtsHandshake && outCTSFlow_ && noXonXoff) return fcHardware;
    if (controlRTS_ == rtsDisable && !outCTSFlow_ && xonXoff) return fcSoftware;
    if (controlRTS_ == rtsDisable && !outCTSFlow_ && noXonXoff) return fcNone;
    return fcCustom;
}

void TComFlowControl::SetFlowControl(TFlowControl value) {
    // Fields are written directly rather than through change, so the line settings are applied
    // once after all of them are set, and even when nothing changed.
    if (value != fcCustom) {
        controlRTS_ = rtsDisable;
        outCTSFlow_ = xonXoffIn_ = xonXoffOut_ = false;
        if (value == fcHardware) {
            controlRTS_ = rtsHandshake;
            outCTSFlow_ = true;
        } else if (value == fcSoftware) {
            xonXoffIn_ = xonXoffOut_ = true;
        }
    }
    port_.reapplyLineSettings();
}

// Timeouts use a single value type, so no template is needed here.
void TComTimeouts::change(std::int32_t& field, std::int32_t value) {
    storeAndApply(field, value, [this] { port_.reapplyTimeouts(); });
}

void TComTimeouts::SetReadInterval(std::int32_t value) {
    change(values_.readInterval, value);
}
void TComTimeouts::SetReadTotalMultiplier(std::int32_t value) {
    change(values_.readTotalMultiplier, value);
}
void TComTimeouts::SetReadTotalConstant(std::int32_t value) {
    change(values_.readTotalConstant, value);
}
void TComTimeouts::SetWriteTotalMultiplier(std::int32_t value) {
    change(values_.writeTotalMultiplier, value);
}
void TComTimeouts::SetWriteTotalConstant(std::int32_t value) {
    change(values_.writeTotalConstant, value);
}

void TComBuffer::change(int& field, int value) {
    storeAndApply(field, value, [this] { port_.reapplyBuffer(); });
}

void TComBuffer::SetInputSize(int value) {
    change(inputSize_, value);
}
void TComBuffer::SetOutputSize(int value) {
    change(outputSize_, value);
}
