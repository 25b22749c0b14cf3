// Program entry: hands the command line to a running instance of the same executable, or becomes the
// running instance and runs the main window. The exit status is 0 but after an uninstall that could not
// start the removal of the program (1).

#include "app/dossier_donnees.h"
#include "app/programentry.h"
#include "app/widgets/application.h"
#include "app/widgets/todlpluginrds.h"
#include "app/widgets/uninstall_question.h"
#ifdef ONDALINE_TEST_HOOKS
#include "app/widgets/uninstall_test_answer.h"
#endif
#include "core/apperror.h"
#include "core/programstate.h"
#include "core/trace.h"
#include "core/utilities.h"
#include "platform/endsignals.h"
#include "platform/runtime_folder.h"
#include "ui/widgets/open_dialogs.h"

#include <QTimer>

int main(int argc, char** argv) {
    const QByteArray executable = ExecutablePath();
    const QByteArray firstArgument = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    // Kept for the whole run: it holds the instance lock.
    ProgramEntry entry(executable, firstArgument, platform::userRuntimeFolder());
    const ProgramEntry::Issue issue = entry.Run();
    if (issue == ProgramEntry::Issue::HandedOver) return 0;

    Application application(argc, argv);
#ifdef ONDALINE_TEST_HOOKS
    useUninstallAnswerFromEnvironment();
#endif
    if (issue == ProgramEntry::Issue::UninstallWithoutWindow) {
        // No window: the program entry owns the state of this run.
        ProgramState state;
        state.DossierDonnees = ComputeDataFolder(FolderOf(executable));
        int status = 0;
        Desinstaller(nullptr, state, [&status](int exitStatus) { status = exitStatus; });
        return status;
    }
    // From here on SIGTERM, SIGHUP and SIGINT wait in the event loop for the window.
    EndSignals endSignals;
    LoadTahomaFonts();
    TODLPluginRDS window(firstArgument);
    // Asked to end from outside: the same path as the end of the desktop session.
    // Open boxes are cancelled first, so that no nested event loop holds the end back; the close is queued so
    // that those loops unwind before it.
    QObject::connect(&endSignals, &EndSignals::received, &window, [&window](int) {
        Tracer("end signal");
        rejectOpenDialogs();
        QTimer::singleShot(0, &window, [&window] { guarded([&] { window.WMQueryEndSession(); }); });
    });
    window.FormCreate();
    const auto endpoint = entry.TakeEndpoint();
    if (endpoint)
        endpoint->setHandler([&window](const QByteArray& text) { guarded([&] { window.DefaultHandler(text); }); });
    return application.exec();
}
