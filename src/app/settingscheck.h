#pragma once
// The check of a settings file before a service runs it ("--check-config"): what a typo or a missing device
// would otherwise only show at the transmitter site. Each problem is one French sentence (Windows-1252).

#include <QByteArray>
#include <QList>

struct SettingsProblems {
    // What stops the file from being used as it is: unreadable, unknown sections or keys, values out of their
    // kind, a listen address refused.
    QList<QByteArray> errors;
    // What the service lives with: a port or a title file not there (waited for), a token others may read.
    QList<QByteArray> warnings;
    bool ok() const { return errors.isEmpty(); }
};

SettingsProblems CheckSettingsFile(const QByteArray& path);
