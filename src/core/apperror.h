#pragma once
// Errors of the program and the one application-wide route they take.
//
// Engine code raises AppError (or a subclass such as EComPort) as a C++ exception. No exception may cross
// Qt's event loop: every timer, notifier and control entry point runs its body through guarded(), which
// hands the error to the application-wide handler (the main window's ApplicationException).

#include <QByteArray>

#include <exception>
#include <functional>

class AppError : public std::exception {
public:
    // message: Windows-1252 text shown to the user as it stands.
    explicit AppError(QByteArray message) : message_(std::move(message)) {}
    const QByteArray& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.constData(); }
    // True for serial port errors (EComPort overrides it): the application-wide handler shows those on the
    // port page instead of in a message box.
    virtual bool IsSerialPortError() const noexcept { return false; }

private:
    QByteArray message_;
};

// "Impossible d'écrire dans %s": a settings write that failed.
class EIniWrite : public AppError {
public:
    explicit EIniWrite(const QByteArray& path);
};

using ApplicationErrorHandler = std::function<void(const AppError&)>;

// Installs the application-wide handler (the main window does it at start); an empty handler restores the
// default, which only prints the message on stderr.
void setApplicationErrorHandler(ApplicationErrorHandler handler);

// Hands an error to the application-wide handler. Never throws.
void reportApplicationError(const AppError& error) noexcept;

// Runs body; any exception it raises goes to the application-wide handler instead of propagating.
// Foreign exceptions are wrapped in an AppError carrying their what() text.
void guarded(const std::function<void()>& body) noexcept;
