#pragma once
// The uninstall routine of the program entry ("/u" with no running instance: parent null) and of the running
// instance (the hand-off "UNINSTALL": parent is the main window, already shown): asks the question in a
// yes/no box, then uninstalls (Uninstaller), shows what the uninstall could not do in a box, and ends the
// process without its close path through endProcess, with the exit status (0, or 1 when the removal of the
// program could not start). Returns false when the user declined (nothing changed), true when the process is
// ending. A call made while the question is already open (a second hand-off) returns false at once.

#include <QByteArray>

#include <functional>
#include <optional>

class ProgramState;
class QWidget;

// state: the data folder to remove, and ConfirmUninstall once the user said yes.
bool Desinstaller(QWidget* parent, ProgramState& state, const std::function<void(int exitStatus)>& endProcess);

// The answer box (kept apart so that tests can see its text): yes/no, the question and the folder.
bool ConfirmUninstall(QWidget* parent, const QByteArray& question, const QByteArray& folder);
// The box that tells what the uninstall did not do (message in Windows-1252).
void showUninstallOutcome(QWidget* parent, const QByteArray& message, bool failed);

// Test builds only (see uninstall_test_answer.h): when set and giving an answer, the question is answered
// without its box, and the outcome goes to the standard error instead of a box. Empty in the product.
inline std::function<std::optional<bool>()> presetUninstallAnswer;
