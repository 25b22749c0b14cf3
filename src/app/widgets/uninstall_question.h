#pragma once
// The uninstall routine of the program entry ("/u" with no running instance: parent null) and of the running
// instance (the hand-off "UNINSTALL": parent is the main window, already shown): asks the question in a
// yes/no box, then uninstalls (Uninstaller). endProcess ends the process without its close path. Returns
// false when the user declined (nothing changed), true when the process is ending. A call made while the
// question is already open (a second hand-off) returns false at once.
//
// ONDALINE_REPONSE_DESINSTALLATION set to "oui" or "non" answers the question without showing it, for
// tests and unattended removal.

#include <QByteArray>

#include <functional>

class ProgramState;
class QWidget;

// state: the data folder to remove, and ConfirmUninstall once the user said yes.
bool Desinstaller(QWidget* parent, ProgramState& state, const std::function<void()>& endProcess);

// The answer box (kept apart so that tests can see its text): yes/no, the question and the folder.
bool ConfirmUninstall(QWidget* parent, const QByteArray& question, const QByteArray& folder);
