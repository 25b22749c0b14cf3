/*
 * Runs the uninstall through an Uninstaller whose hooks are wired here: its question and outcome
 * go to the two box functions below, and its process end goes to the caller's endProcess.
 * Desinstaller guards against re-entry with state.UninstallAsked. When presetUninstallAnswer
 * yields a value, both the question and the outcome skip their boxes.
 */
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
#include <QMessageBox>
#include <QScopeGuard>

#include <cstdio>

namespace {

bool answeredWithoutBox() {
    return presetUninstallAnswer && presetUninstallAnswer().has_value();
}

} // namespace

bool ConfirmUninstall(QWidget* parent, const QByteArray& question, const QByteArray& folder) {
    if (answeredWithoutBox()) return *presetUninstallAnswer();
    return AskYesNo(parent, cp1252::toUnicode(TitreProgramme(true)),
                    cp1252::toUnicode(question) + QFile::decodeName(folder));
}

void showUninstallOutcome(QWidget* parent, const QByteArray& message, bool failed) {
    if (answeredWithoutBox()) {
        // Without a box, the outcome is written to stderr in the local 8-bit encoding.
        std::fprintf(stderr, "%s\n", cp1252::toUnicode(message).toLocal8Bit().constData());
        return;
    }
    QMessageBox box(failed ? QMessageBox::Critical : QMessageBox::Information, cp1252::toUnicode(TitreProgramme(true)),
                    cp1252::toUnicode(message), QMessageBox::Ok, parent);
    box.exec();
}

bool Desinstaller(QWidget* parent, ProgramState& state, const std::function<void(int exitStatus)>& endProcess) {
    // While the question is open, the event loop runs: a second "UNINSTALL" handed over meanwhile must not
    // ask again, nor uninstall twice.
    if (state.UninstallAsked) return false;
    state.UninstallAsked = true;
    // The flag is cleared however Desinstaller leaves, whether by a return or an exception, so a
    // later hand-off can ask again once this one is over.
    const auto end = qScopeGuard([&state] { state.UninstallAsked = false; });
    Uninstaller uninstaller(Installation::Describe(ExecutablePath(), state.DossierDonnees), state);
    uninstaller.Confirm = [parent](const QByteArray& question, const QByteArray& folder) {
        return ConfirmUninstall(parent, question, folder);
    };
    uninstaller.reportOutcome = [parent](const QByteArray& message, bool failed) {
        showUninstallOutcome(parent, message, failed);
    };
    // The hook holds uninstaller and endProcess by reference, so it may only run while
    // Desinstaller is still running. An empty endProcess makes the end do nothing; otherwise the
    // exit status is 1 when failed() is true, else 0.
    uninstaller.EndProcess = [&uninstaller, &endProcess] {
        if (endProcess) endProcess(uninstaller.failed() ? 1 : 0);
    };
    return uninstaller.Desinstaller();
}
