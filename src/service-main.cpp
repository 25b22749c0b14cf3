// The service program: the station's engine with no display, for a box at the transmitter site, started by
// systemd (or by hand). See docs/service.md.

#include "app/dossier_donnees.h"
#include "app/serviceapplication.h"
#include "app/serviceoptions.h"
#include "app/serviceprogram.h"
#include "core/utilities.h"
#include "platform/endsignals.h"

#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

// The settings file the desktop program of this copy uses: the service is installed beside it.
QByteArray defaultSettingsPath(const QByteArray& executable) {
    const QByteArray folder = FolderOf(executable);
    return SettingsPath(ComputeDataFolder(folder), folder + "ondaline-plugin-rds");
}

// systemd's StateDirectory when set (its first folder), else the per-copy data folder.
QByteArray stateFolder(const QByteArray& executable) {
    const QByteArray state = qgetenv("STATE_DIRECTORY").split(':').first();
    if (!state.isEmpty()) return state.endsWith('/') ? state : state + '/';
    const QByteArray folder = FolderOf(executable);
    return PrepareDataFolder(ComputeDataFolder(folder), folder);
}

int usage(const QByteArray& wrong) {
    logMessage(systemlog::Error, wrong);
    std::fputs(serviceUsage().constData(), stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]);
    const ServiceOptions options = parseServiceOptions(arguments);
    if (options.action == ServiceOptions::Action::Wrong) return usage(options.wrong);
    if (options.action == ServiceOptions::Action::Help) {
        std::fputs(serviceUsage().constData(), stdout);
        return 0;
    }
    if (options.action == ServiceOptions::Action::Check) return checkConfigCommand(options.settingsPath);

    ServiceApplication application(argc, argv);
    const QByteArray executable = ExecutablePath();
    const QByteArray settingsPath =
        options.settingsPath.isEmpty() ? defaultSettingsPath(executable) : options.settingsPath;
    if (!QFile::exists(QFile::decodeName(settingsPath))) {
        logMessage(systemlog::Error, "Fichier de param\xE8tres introuvable : " + settingsPath);
        return 1;
    }
    EndSignals endSignals;
    ServiceProgram service(settingsPath, stateFolder(executable));
    QObject::connect(&endSignals, &EndSignals::received, &service, [&service](int signalNumber) {
        if (signalNumber == SIGHUP)
            service.Reload();
        else
            service.Stop();
    });
    service.Start();
    return application.exec();
}
