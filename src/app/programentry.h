#pragma once
// The program entry: before any window exists, decides whether this process becomes the running instance
// or hands its request to the running instance of the same executable. The object holds the instance lock:
// keep it for the life of the process.

#include "platform/handoff.h"
#include "platform/instancelock.h"

#include <QByteArray>

#include <memory>

class ProgramEntry {
public:
    enum class Issue {
        HandedOver,             // handed to the running instance: end now, without a window
        UninstallWithoutWindow, // "/u" with no running instance
        MainWindow,             // become the running instance: create the main window
    };

    // executable: full path of this process's executable; firstArgument: the first command-line argument
    // as given (empty when none); runtimeFolder: the user's runtime folder (empty: no lock, no hand-off).
    ProgramEntry(QByteArray executable, QByteArray firstArgument, QByteArray runtimeFolder);

    Issue Run();

    // The running instance's hand-off endpoint (null when it could not be made, or on the other issues).
    std::unique_ptr<platform::HandoffEndpoint> TakeEndpoint() { return std::move(endpoint_); }

    // "OK", or "UNINSTALL" when the first argument is "/u" in any case.
    QByteArray HandOffText() const;

private:
    bool DejaLance();
    std::unique_ptr<platform::HandoffSender> ChercherInstance();
    bool FirstArgumentIs(const char* option) const;
    QByteArray EndpointFolder() const;

    QByteArray executable_;
    QByteArray firstArgument_;
    QByteArray runtimeFolder_;
    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<platform::HandoffEndpoint> endpoint_;
};
