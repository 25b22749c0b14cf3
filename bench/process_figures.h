#pragma once
// What a running process costs, read from /proc: CPU ticks spent, resident memory, threads and descriptors.
// Header-only helpers for the benchmarks that start the real program beside a baseline process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <sys/types.h>
#include <unistd.h>

#include <utility>

namespace bench {

struct ProcessFigures {
    long long cpuTicks = -1; // user + system, in clock ticks (sysconf(_SC_CLK_TCK) per second)
    long long residentKb = -1;
    int threads = -1;
    int descriptors = -1;
};

inline QByteArray readProcFile(pid_t pid, const char* name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A field of /proc/PID/status ("VmRSS", "Threads") as its first number.
inline long long statusNumber(const QByteArray& status, const QByteArray& field) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(field + ":")) return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline ProcessFigures figuresOf(pid_t pid) {
    ProcessFigures f;
    // The command name in /proc/PID/stat is in parentheses and may hold blanks: count fields after it.
    const QByteArray stat = readProcFile(pid, "stat");
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12) f.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong(); // utime, stime
    const QByteArray status = readProcFile(pid, "status");
    f.residentKb = statusNumber(status, "VmRSS");
    f.threads = int(statusNumber(status, "Threads"));
    f.descriptors = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                            .size());
    return f;
}

// The environment of a program started in a private tree under root: offscreen, its own user folders
// (config, run, data, home) and its own machine ports (sys, dev), each a folder of root.
inline QProcessEnvironment privateEnvironment(const QDir& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, sub] : {std::pair{"XDG_CONFIG_HOME", "config"},
                                    {"XDG_RUNTIME_DIR", "run"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"HOME", "home"},
                                    {"ONDALINE_SYS_TTY_ROOT", "sys"},
                                    {"ONDALINE_DEV_ROOT", "dev"}})
        env.insert(name, root.filePath(sub));
    return env;
}

} // namespace bench
