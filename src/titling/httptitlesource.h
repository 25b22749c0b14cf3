#pragma once
// A now-playing address polled over HTTP or HTTPS. Every interval one request goes out (never two at once),
// with a time-out shorter than the interval; redirects are followed up to MaxRedirects (to the same site
// only when the address holds credentials) and an answer over MaxAnswerBytes is refused. The answer is read
// as text (first line), as JSON (the string at a field path) or, for an Icecast server, as its status
// (the title of one mount's source). changed() is raised when the title differs from the last one
// received. A failure keeps the last title, is shown by failure() and tried again at the next poll.
//
// Credentials in the address go out as a Basic authorisation header; they are never part of what is shown.

#include "titling/titlesource.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

struct NowPlayingSettings {
    int intervalSeconds = 5; // 1 to 300
    QByteArray field;        // the JSON field path; empty: the answer is text
    QByteArray mount;        // the Icecast mount point; when set, the address is the server's
    bool operator==(const NowPlayingSettings&) const = default;
};

class HttpTitleSource : public TitleSource {
    Q_OBJECT

public:
    static constexpr qint64 MaxAnswerBytes = 1 << 20;
    static constexpr int MaxRedirects = 5;

    // password: for an address that names a user without a password (the password is kept apart).
    HttpTitleSource(const QByteArray& address, const NowPlayingSettings& settings, QByteArray password = {},
                    QObject* parent = nullptr);
    ~HttpTitleSource() override;

    QByteArray address() const override { return address_; }
    void start() override;
    void stop() override;
    TitleReading read() override { return title_; }

    // The address polled: the given one, or an Icecast server's status page when a mount point is set.
    QByteArray pollAddress() const;

private:
    enum class Abort { None, TimedOut, TooLarge };

    void poll();
    void finished();
    void progress(qint64 received, qint64 total);
    void takeAnswer(const QByteArray& body);
    void fail(int kind, const QByteArray& reason);

    QByteArray address_;
    NowPlayingSettings settings_;
    QByteArray password_;
    QNetworkAccessManager network_;
    QTimer pollTimer_;
    QTimer deadline_;
    QPointer<QNetworkReply> reply_;
    Abort abort_ = Abort::None;
    TitleReading title_;
};
