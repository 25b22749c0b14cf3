#include "app/widgets/uninstall_question.h"

#include "app/uninstaller.h"
#include "app/installation.h"
#include "core/cp1252.h"
#include "core/utilities.h"
#include "core/programstate.h"
#include "core/text.h"
#include "ui/titre_programme.h"
#include "ui/widgets/question.h"

#include <QFile>
#include <QScopeGuard>

bool ConfirmerDesinstallation(QWidget* parent, const QByteArray& question, const QByteArray& dossier) {
    const QByteArray reponse = qgetenv("ONDALINE_REPONSE_DESINSTALLATION");
    if (texte::equalNoCase(reponse, "oui")) return true;
    if (texte::equalNoCase(reponse, "non")) return false;
    return QuestionOuiNon(parent, cp1252::toUnicode(TitreProgramme(true)),
                          cp1252::toUnicode(question) + QFile::decodeName(dossier));
}

bool Desinstaller(QWidget* parent, ProgramState& state, const std::function<void()>& terminer) {
    // While the question is open, the event loop runs: a second "UNINSTALL" handed over meanwhile must not
    // ask again, nor uninstall twice.
    if (state.UninstallAsked) return false;
    state.UninstallAsked = true;
    const auto fin = qScopeGuard([&state] { state.UninstallAsked = false; });
    Desinstalleur desinstalleur(Installation::Decrire(CheminExecutable(), state.DossierDonnees), state);
    desinstalleur.Confirmer = [parent](const QByteArray& question, const QByteArray& dossier) {
        return ConfirmerDesinstallation(parent, question, dossier);
    };
    desinstalleur.Terminer = terminer;
    return desinstalleur.Desinstaller();
}
