#pragma once
// Passwords of now-playing addresses. They stay out of the settings file, which other accounts may read
// and which is copied around with a station's setup: a file of the data folder that only the user may read
// holds them, in the netrc format that curl reads too (`curl --netrc-file FILE ADDRESS` checks a source by
// hand): one "machine HOST login USER password PASSWORD" entry per line.

#include <QByteArray>
#include <QMap>
#include <QPair>

class SourceCredentials {
public:
    static constexpr char FileName[] = "identifiants.netrc";

    // path: the file; an empty path keeps the passwords for this run only.
    explicit SourceCredentials(QByteArray path = {});

    // The password kept for user on host (the host as written in the address, port included), or nothing.
    QByteArray password(const QByteArray& host, const QByteArray& user) const;
    // Keeps password for user on host, replacing the former one. False when the file could not be written:
    // the password is still known for this run.
    bool store(const QByteArray& host, const QByteArray& user, const QByteArray& password);

    const QByteArray& path() const { return path_; }
    // The data folder may be known only once the program has started.
    void setPath(const QByteArray& path) { path_ = path; }

private:
    using Key = QPair<QByteArray, QByteArray>; // host, user
    QMap<Key, QByteArray> readFile() const;

    QByteArray path_;
    QMap<Key, QByteArray> thisRun_;
};

// The netrc text of entries, and back. Tokens with blanks, quotes or backslashes are quoted.
QByteArray netrcText(const QMap<QPair<QByteArray, QByteArray>, QByteArray>& entries);
QMap<QPair<QByteArray, QByteArray>, QByteArray> parseNetrc(const QByteArray& text);
