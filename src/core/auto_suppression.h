#pragma once
// The program's removal of itself at the end of an uninstall. The executable cannot usefully be deleted by
// the process that runs it, so a /bin/sh script in the temporary folder, started to outlive this process,
// waits until it has ended, deletes the executable until it is gone, deletes the extra files, removes the
// executable's folder when it is empty, and deletes itself. Every path is single-quoted in the script, so
// no name can run anything.

#include <QByteArray>
#include <QList>

// How long the script waits for the program to end and its executable to go before it gives up.
constexpr int SelfRemovalTimeoutSeconds = 60;

// The script's text. pid: the process to wait for; files: extra files to delete (already sorted out);
// script: the script's own path; timeoutSeconds: how long it waits at most.
QByteArray SelfRemovalScript(qint64 pid, const QByteArray& executable, const QList<QByteArray>& files,
                             const QByteArray& script, int timeoutSeconds = SelfRemovalTimeoutSeconds);

// Writes the script for this process and its executable into a new temporary file (FichierTemporaire,
// ".sh") and starts it detached, in its own session, with the temporary folder as its current folder. The
// entries of files that are not empty and name an existing file are deleted too. The caller must end
// the process at once. False when the script could not be written or started (nothing will be removed).
bool AutoSuppression(const QList<QByteArray>& files = {});
