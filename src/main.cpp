// Program entry: hands the command line to a running instance of the same executable, or becomes the
// running instance and runs the main window. The exit code is 0 on every path.

#include "app/dossier_donnees.h"
#include "app/programentry.h"
#include "app/widgets/application.h"
#include "app/widgets/uninstall_question.h"
#include "app/widgets/todlpluginrds.h"
#include "core/apperror.h"
#include "core/utilities.h"
#include "core/programstate.h"
#include "core/trace.h"
#include "platform/endsignals.h"
#include "platform/runtime_folder.h"

int main(int argc, char** argv) {
    const QByteArray executable = CheminExecutable();
    const QByteArray premierArgument = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    // Kept for the whole run: it holds the instance lock.
    Entree entree(executable, premierArgument, platform::userRuntimeFolder());
    const Entree::Issue issue = entree.Executer();
    if (issue == Entree::Issue::Transmise) return 0;

    Application application(argc, argv);
    if (issue == Entree::Issue::DesinstallerSansFenetre) {
        // No window: the program entry owns the state of this run.
        ProgramState state;
        state.DossierDonnees = CalculerDossierDonnees(DossierDe(executable));
        Desinstaller(nullptr, state, {});
        return 0;
    }
    // From here on SIGTERM, SIGHUP and SIGINT wait in the event loop for the window.
    EndSignals signauxFin;
    ChargerPolicesTahoma();
    TODLPluginRDS fenetre(premierArgument);
    // Asked to end from outside: the same path as the end of the desktop session.
    QObject::connect(&signauxFin, &EndSignals::received, &fenetre, [&fenetre](int) {
        Tracer("end signal");
        guarded([&] { fenetre.WMQueryEndSession(); });
    });
    fenetre.FormCreate();
    const auto pointAccueil = entree.PrendrePointAccueil();
    if (pointAccueil)
        pointAccueil->setHandler(
            [&fenetre](const QByteArray& texte) { guarded([&] { fenetre.DefaultHandler(texte); }); });
    application.exec();
    return 0;
}
