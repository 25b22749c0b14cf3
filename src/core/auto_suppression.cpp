/*
 * Builds and starts a detached /bin/sh script that removes this program after it exits.
 * AutoSuppression keeps only the extra files that exist now, reserves a temporary .sh path, writes
 * the text from SelfRemovalScript into it and starts it. If writing or starting fails, it deletes
 * the script and returns false.
 */
#include "core/auto_suppression.h"

#include "core/utilities.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

// Checks every 200 ms.
constexpr int pauseTenths = 2;

// Every path in the script goes through here, so all quoting is done in one place.
QByteArray word(const QByteArray& path) {
    return platform::shellQuote(path);
}

QByteArray folderOf(const QByteArray& path) {
    // Keeps up to and including the last '/': "/opt/app/run" gives "/opt/app/". A path with no '/'
    // gives an empty result.
    return path.left(path.lastIndexOf('/') + 1);
}

} // namespace

QByteArray SelfRemovalScript(qint64 pid, const QByteArray& executable, const QList<QByteArray>& files,
                             const QByteArray& script, int timeoutSeconds) {
    // Integer division: 60 s gives 60 * 10 / 2 = 300 rounds of 0.2 s.
    const QByteArray rounds = QByteArray::number(timeoutSeconds * 10 / pauseTenths);
    // This gives a valid fraction only while pauseTenths is a single digit.
    const QByteArray pause = "0." + QByteArray::number(pauseTenths);
    QByteArray text = "#!/bin/sh\n"
                      "# Ondaline Plugin RDS: removes the program once it has ended.\n"
                      "n=0\n"
                      "while [ \"$n\" -lt " +
                      rounds + " ]; do\n";
    // Under Linux procfs, the exe link disappears once the process has ended.
    text += "    if ! [ -e /proc/" + QByteArray::number(pid) + "/exe ]; then\n";
    text += "        rm -f -- " + word(executable) + "\n";
    // A plain -e follows symlinks, so a dangling link would look gone. -L keeps the loop retrying
    // until nothing at all remains, or until the rounds run out.
    text += "        [ -e " + word(executable) + " ] || [ -L " + word(executable) + " ] || break\n";
    text += "    fi\n"
            "    n=$((n + 1))\n"
            "    sleep " +
            pause + "\n";
    text += "done\n";
    // These run after the loop whether it broke or timed out.
    for (const QByteArray& file : files)
        text += "rm -f -- " + word(file) + "\n";
    text += "rmdir -- " + word(folderOf(executable)) + " 2>/dev/null\n";
    text += "rm -f -- " + word(script) + "\n";
    return text;
}

bool AutoSuppression(const QList<QByteArray>& files) {
    QList<QByteArray> existing;
    for (const QByteArray& file : files)
        if (!file.isEmpty() && platform::pathExists(file)) existing.append(file);
    const QByteArray executable = ExecutablePath();
    // The script names itself, so its name must be known before its text: it is made empty, then filled.
    const QByteArray script = FichierTemporaire(".sh");
    if (script.isEmpty()) return false;
    // Uses the default timeout of SelfRemovalScript.
    const QByteArray text = SelfRemovalScript(platform::currentProcessId(), executable, existing, script);
    if (!platform::replaceFile(script, text)) {
        platform::removeFile(script);
        return false;
    }
    if (platform::startDetached({"/bin/sh", script}, DossierTemporaire())) return true;
    platform::removeFile(script);
    return false;
}
