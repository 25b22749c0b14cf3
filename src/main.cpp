// Program entry: hands the command line to a running instance of the same executable, or becomes the
// running instance and runs the main window. The exit code is 0 on every path.

#include "app/dossier_donnees.h"
#include "app/programentry.h"
#include "app/widgets/application.h"
#include "app/widgets/todlpluginrds.h"
#include "app/widgets/uninstall_question.h"
#include "core/apperror.h"
#include "core/programstate.h"
#include "core/trace.h"
#include "core/utilities.h"
#include "platform/endsignals.h"
#include "platform/runtime_folder.h"

int main(int argc, char** argv) {
    const QByteArray executable = ExecutablePath();
    const QByteArray firstArgument = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    // Kept for the whole run: it holds the instance lock.
    ProgramEntry entry(executable, firstArgument, platform::userRuntimeFolder());
    const ProgramEntry::Issue issue = entry.Run();
    if (issue == ProgramEntry::Issue::HandedOver) return 0;

    Application application(argc, argv);
    if (issue == ProgramEntry::Issue::UninstallWithoutWindow) {
        // No window: the program entry owns the state of this run.
        ProgramState state;
        state.DossierDonnees = ComputeDataFolder(FolderOf(executable));
        Desinstaller(nullptr, state, {});
        return 0;
    }
    // From here on SIGTERM, SIGHUP and SIGINT wait in the event loop for the window.
    EndSignals endSignals;
    LoadTahomaFonts();
    TODLPluginRDS window(firstArgument);
    // Asked to end from outside: the same path as the end of the desktop session.
    QObject::connect(&endSignals, &EndSignals::received, &window, [&window](int) {
        Tracer("end signal");
        guarded([&] { window.WMQueryEndSession(); });
    });
    window.FormCreate();
    const auto endpoint = entry.TakeEndpoint();
    if (endpoint)
        endpoint->setHandler([&window](const QByteArray& text) { guarded([&] { window.DefaultHandler(text); }); });
    application.exec();
    return 0;
}
