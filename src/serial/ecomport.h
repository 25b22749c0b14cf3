#pragma once
// The error of every failing serial port operation: a code from 1 to 24, the system error number (or -1) and
// the French message of the code, followed by " (Error: n)" when there is a number.

#include "core/apperror.h"

enum : int {
    CE_OpenFailed = 1,
    CE_WriteFailed,
    CE_ReadFailed,
    CE_InvalidAsync,
    CE_PurgeFailed,
    CE_AsyncCheck,
    CE_SetStateFailed,
    CE_TimeoutsFailed,
    CE_SetupComFailed,
    CE_ClearComFailed,
    CE_ModemStatFailed,
    CE_EscapeComFailed,
    CE_TransmitFailed,
    CE_ConnChangeProp,
    CE_EnumPortsFailed,
    CE_StoreFailed,
    CE_LoadFailed,
    CE_RegFailed,
    CE_LedStateFailed,
    CE_ThreadCreated,
    CE_WaitFailed,
    CE_HasLink,
    CE_RegError,
    CEPortNotOpen
};

class EComPort : public AppError {
public:
    // winCode: the system error number; 0 or less means none (WinCode() then reads -1).
    EComPort(int code, int winCode);
    int Code() const noexcept { return code_; }
    int WinCode() const noexcept { return winCode_; }
    bool IsSerialPortError() const noexcept override { return true; }

private:
    int code_;
    int winCode_;
};

// Message of a code, without the error number (empty for an unknown code).
QByteArray ComErrorMessage(int code);

// The one route from a failed system call to the caller: raises EComPort(code, error).
[[noreturn]] void RaiseComError(int code, int error = -1);
