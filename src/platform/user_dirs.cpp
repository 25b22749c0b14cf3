/*
 * Resolves the user's and the system's folders from environment variables, then the password
 * database or fixed defaults, each time it is asked. An environment value is taken only when it
 * starts with "/", and every result has its trailing slashes removed. homeDir is the base that
 * configHome, dataHome and desktopDir build on. desktopDir reads user-dirs.dirs under configHome,
 * and parseDesktopDir expands "$HOME" in it with homeDir.
 */
#include "platform/user_dirs.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

// Keeps a lone "/" intact: "/a//" gives "/a", while "/" and "//" both give "/".
QByteArray withoutTrailingSlashes(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// An environment folder counts only when absolute: the freedesktop base-directory rules say a relative
// value is invalid and must be ignored.
QByteArray absoluteEnv(const char* name) {
    const QByteArray value = qgetenv(name);
    return value.startsWith('/') ? withoutTrailingSlashes(value) : QByteArray();
}

// sysconf may return -1 when there is no limit, so 16384 bytes is used then. Any failure of the
// lookup, or an entry without a home folder, gives an empty result.
QByteArray passwordHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return QByteArray(found->pw_dir);
    return {};
}

QByteArray underHome(const char* relative) {
    return withoutTrailingSlashes(homeDir() + '/' + relative);
}

// Removes the shell quoting of a user-dirs.dirs value: double quotes and backslash escapes.
QByteArray unquote(const QByteArray& raw) {
    // A backslash keeps the next byte as it is, even a quote, and is itself dropped; a backslash
    // at the very end is lost. Example: "\"$HOME/A\\\"B\"" gives $HOME/A"B.
    QByteArray out;
    bool escaped = false;
    for (char c : raw) {
        if (escaped) {
            out.append(c);
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c != '"') {
            out.append(c);
        }
    }
    return out;
}

} // namespace

QByteArray homeDir() {
    QByteArray home = absoluteEnv("HOME");
    // The database's folder is still checked below, because a value that is empty or relative
    // falls back to "/".
    if (home.isEmpty()) home = withoutTrailingSlashes(passwordHome());
    return home.startsWith('/') ? home : QByteArray("/");
}

QByteArray configHome() {
    const QByteArray env = absoluteEnv("XDG_CONFIG_HOME");
    return env.isEmpty() ? underHome(".config") : env;
}

QByteArray dataHome() {
    const QByteArray env = absoluteEnv("XDG_DATA_HOME");
    return env.isEmpty() ? underHome(".local/share") : env;
}

QList<QByteArray> dataDirs() {
    QList<QByteArray> dirs;
    // An unset or empty variable splits into one empty entry, which fails the "/" test, so the
    // defaults below apply.
    for (const QByteArray& entry : qgetenv("XDG_DATA_DIRS").split(':'))
        if (entry.startsWith('/')) dirs.append(withoutTrailingSlashes(entry));
    return dirs.isEmpty() ? QList<QByteArray>{"/usr/local/share", "/usr/share"} : dirs;
}

QByteArray tempDir() {
    const QByteArray env = absoluteEnv("TMPDIR");
    return env.isEmpty() ? QByteArray("/tmp") : env;
}

QByteArray parseDesktopDir(const QByteArray& userDirsText, const QByteArray& home) {
    QByteArray found;
    // The file is sourced by a shell, so a later assignment wins.
    for (QByteArray line : userDirsText.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith("XDG_DESKTOP_DIR=")) continue;
        // The length of the key is taken from the literal, less its terminating zero.
        const QByteArray value = unquote(line.mid(int(sizeof("XDG_DESKTOP_DIR=") - 1)));
        // mid(5) drops "$HOME" and keeps the rest; for example "$HOME/Bureau" with home "/home/u"
        // gives "/home/u/Bureau". "$HOMEX" matches neither case and is ignored, and an ignored
        // line leaves an earlier match in place.
        if (value == "$HOME" || value.startsWith("$HOME/"))
            found = withoutTrailingSlashes(home + value.mid(5));
        else if (value.startsWith('/'))
            found = withoutTrailingSlashes(value);
    }
    return found;
}

QByteArray desktopDir() {
    QFile file(QFile::decodeName(configHome() + "/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray fromFile = parseDesktopDir(file.readAll(), homeDir());
        // An empty result, or a file that cannot be opened, falls through to the environment and
        // then ~/Desktop.
        if (!fromFile.isEmpty()) return fromFile;
    }
    const QByteArray env = absoluteEnv("XDG_DESKTOP_DIR");
    return env.isEmpty() ? underHome("Desktop") : env;
}

} // namespace platform
