#pragma once
// The program entry: before any window exists, decides whether this process becomes the running instance
// or hands its request to the running instance of the same executable. The object holds the instance lock:
// keep it for the life of the process.

#include "platform/handoff.h"
#include "platform/instancelock.h"

#include <QByteArray>

#include <memory>

class Entree {
public:
    enum class Issue {
        Transmise,               // handed to the running instance: end now, without a window
        DesinstallerSansFenetre, // "/u" with no running instance
        Fenetre,                 // become the running instance: create the main window
    };

    // executable: full path of this process's executable; premierArgument: the first command-line argument
    // as given (empty when none); dossierExecution: the user's runtime folder (empty: no lock, no hand-off).
    Entree(QByteArray executable, QByteArray premierArgument, QByteArray dossierExecution);

    Issue Executer();

    // The running instance's hand-off endpoint (null when it could not be made, or on the other issues).
    std::unique_ptr<platform::HandoffEndpoint> PrendrePointAccueil() { return std::move(pointAccueil_); }

    // "OK", or "UNINSTALL" when the first argument is "/u" in any case.
    QByteArray TexteTransmis() const;

private:
    bool DejaLance();
    std::unique_ptr<platform::HandoffSender> ChercherInstance();
    bool PremierArgumentEst(const char* option) const;
    QByteArray DossierPointsAccueil() const;

    QByteArray executable_;
    QByteArray premierArgument_;
    QByteArray dossierExecution_;
    std::unique_ptr<platform::InstanceLock> verrou_;
    std::unique_ptr<platform::HandoffEndpoint> pointAccueil_;
};
