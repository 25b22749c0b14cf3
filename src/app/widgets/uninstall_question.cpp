#include "app/widgets/uninstall_question.h"

#include "app/installation.h"
#include "app/uninstaller.h"
#include "core/cp1252.h"
#include "core/programstate.h"
#include "core/text.h"
#include "core/utilities.h"
#include "ui/titre_programme.h"
#include "ui/widgets/question.h"

#include <QFile>
#include <QScopeGuard>

bool ConfirmUninstall(QWidget* parent, const QByteArray& question, const QByteArray& folder) {
    const QByteArray answer = qgetenv("ONDALINE_REPONSE_DESINSTALLATION");
    if (textrules::equalNoCase(answer, "oui")) return true;
    if (textrules::equalNoCase(answer, "non")) return false;
    return AskYesNo(parent, cp1252::toUnicode(TitreProgramme(true)),
                    cp1252::toUnicode(question) + QFile::decodeName(folder));
}

bool Desinstaller(QWidget* parent, ProgramState& state, const std::function<void()>& endProcess) {
    // While the question is open, the event loop runs: a second "UNINSTALL" handed over meanwhile must not
    // ask again, nor uninstall twice.
    if (state.UninstallAsked) return false;
    state.UninstallAsked = true;
    const auto end = qScopeGuard([&state] { state.UninstallAsked = false; });
    Uninstaller uninstaller(Installation::Describe(ExecutablePath(), state.DossierDonnees), state);
    uninstaller.Confirm = [parent](const QByteArray& question, const QByteArray& folder) {
        return ConfirmUninstall(parent, question, folder);
    };
    uninstaller.EndProcess = endProcess;
    return uninstaller.Desinstaller();
}
