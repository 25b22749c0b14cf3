#pragma once
// Private folders for tests that build the real main window in the test process: the application-data
// folder under a temporary root, no trace file, and the data folder computed the way the program computes
// it. Declare it after the temporary folder and before the window in a fixture.

#include "app/dossier_donnees.h"
#include "app/widgets/uninstall_test_answer.h"
#include "core/utilities.h"
#include "support/env_guard.h"

#include <QByteArray>

class WindowEnv {
public:
    explicit WindowEnv(const QByteArray& root) {
        env_.set("XDG_CONFIG_HOME", root + "/config");
        env_.set("ONDALINE_TRACE", std::nullopt);
        // A hand-off "UNINSTALL" in a test is declined without a box, unless the test asks otherwise.
        env_.set("ONDALINE_REPONSE_DESINSTALLATION", "non");
        useUninstallAnswerFromEnvironment();
        dossierDonnees_ = ComputeDataFolder(FolderOf(ExecutablePath()));
    }
    WindowEnv(const WindowEnv&) = delete;
    WindowEnv& operator=(const WindowEnv&) = delete;

    // The data folder a window built now takes.
    const QByteArray& dossierDonnees() const { return dossierDonnees_; }
    QByteArray settingsPath() const { return SettingsPath(dossierDonnees_, ExecutablePath()); }

private:
    EnvGuard env_;
    QByteArray dossierDonnees_;
};
