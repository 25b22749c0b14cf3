#pragma once
// Environment for starting the real program from a test: offscreen, with every user folder in a private
// temporary folder.

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace testsupport {

inline QProcessEnvironment programEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("HOME", dir.filePath("home"));
    // A "/u" of a test must never wait on a question nobody sees: declined unless the test says otherwise.
    env.insert("ONDALINE_REPONSE_DESINSTALLATION", "non");
    return env;
}

} // namespace testsupport
