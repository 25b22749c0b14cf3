#pragma once
// The service program's command line: "--config FILE" (default: the per-copy settings file, as the
// program's), "--check-config FILE", "--help".

#include <QByteArray>
#include <QList>

struct ServiceOptions {
    enum class Action { Run, Check, Help, Wrong };
    Action action = Action::Run;
    QByteArray settingsPath; // empty: the default
    QByteArray wrong;        // what was not understood (French, Windows-1252)
};

ServiceOptions parseServiceOptions(const QList<QByteArray>& arguments);

// The usage text (French, Windows-1252).
QByteArray serviceUsage();

// "--check-config": prints what is wrong with the file on standard output (UTF-8); 0 when it can be used
// (warnings do not count), 1 otherwise.
int checkConfigCommand(const QByteArray& path);
