/*
 * Reports on processes of this machine through /proc and starts programs detached through
 * posix_spawn. startDetached first rejects empty input and embedded NUL bytes, then builds a
 * null-terminated argv whose pointers refer to the caller's arrays for the length of the call. A
 * SpawnSetup object holds the spawn attributes and file actions for that single posix_spawn call
 * and releases them on every return path. shellQuote stands apart and only builds text.
 */
#include "platform/processes.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace platform {

qint64 currentProcessId() {
    return qint64(::getpid());
}

bool processRuns(qint64 pid) {
    // Non-positive identifiers name no process, so no /proc path is built for them.
    if (pid <= 0) return false;
    // The executable link of a process that has ended (a zombie) can no longer be followed.
    struct stat info {};
    const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
    return ::stat(exe.constData(), &info) == 0;
}

namespace {

// Owns one set of posix_spawn file actions and attributes; copying is deleted because a copy would
// destroy the same objects twice.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Returns false at the first step the library refuses. The file actions run in the child in
    // this order: change folder, open /dev/null as 0 and 1, copy 1 to 2, then close everything
    // from 3 up, which leaves 0 to 2 standing.
    bool prepare(const QByteArray& folder) {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // The program may block or ignore signals for its own handling; the new process starts afresh.
        return posix_spawnattr_setflags(&attributes,
                                        POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
               posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
               posix_spawn_file_actions_addchdir_np(&actions, folder.constData()) == 0 &&
               posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    }

    // Public because startDetached passes their addresses straight to posix_spawn.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

bool startDetached(const QList<QByteArray>& arguments, const QByteArray& folder) {
    if (arguments.isEmpty() || folder.isEmpty()) return false;
    // A NUL byte would end the C string early, so the program would receive a shorter argument
    // than the one asked for.
    for (const QByteArray& argument : arguments)
        if (argument.contains('\0')) return false;
    if (folder.contains('\0')) return false;
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    // posix_spawn finds the end of argv by this null pointer.
    argv.push_back(nullptr);
    SpawnSetup setup;
    if (!setup.prepare(folder)) return false;
    pid_t pid = 0;
    // argv[0] is used as a path and not searched in PATH; posix_spawn returns an error number
    // instead of setting errno, so only 0 counts as started.
    return posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) == 0;
}

QByteArray shellQuote(const QByteArray& text) {
    QByteArray quoted = "'";
    // Example: it's becomes 'it'\''s', and empty text becomes ''.
    for (const char c : text) {
        if (c == '\'')
            quoted.append("'\\''"); // end the quote, an escaped quote, quote again
        else
            quoted.append(c);
    }
    return quoted.append('\'');
}

} // namespace platform
