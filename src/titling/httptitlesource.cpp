/*
 * Polls a now-playing address over HTTP and turns each answer into a title or a failure reason.
 * poll sends one GET built by requestFor, progress aborts oversized bodies and the deadline timer
 * aborts slow ones. finished sorts the result by abort_, network error and HTTP status, and hands
 * a good body to takeAnswer. abort_ is the only link between the abort paths and finished, so each
 * poll resets it. takeAnswer raises changed() only for a new non-empty title, and every failure
 * keeps the previous title.
 */
#include "titling/httptitlesource.h"

#include "titling/nowplayinganswer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Kinds of failure: a failure of another kind than the last one goes to the journal.
enum FailureKind {
    Unreachable = 1,
    TimedOut,
    HttpError,
    TlsError,
    TooLarge,
    Redirects,
    InvalidJson,
    MissingField,
    NotText,
    BadPath,
    NoSourceLive,
    EmptyTitle,
};

QByteArray reasonOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return "Serveur injoignable (connexion refus\xE9"
               "e)";
    case QNetworkReply::HostNotFoundError:
        return "Serveur injoignable (h\xF4te introuvable)";
    case QNetworkReply::RemoteHostClosedError:
        return "Le serveur a ferm\xE9 la connexion";
    default:
        return "Serveur injoignable (erreur r\xE9seau " + QByteArray::number(int(error)) + ")";
    }
}

// The request for address: its credentials moved from the address into a Basic authorisation header, so
// that they appear in no error text of the network layer.
QNetworkRequest requestFor(const QByteArray& address, const QByteArray& password, int timeoutMs) {
    QUrl url = QUrl::fromEncoded(address);
    QNetworkRequest request;
    request.setMaximumRedirectsAllowed(HttpTitleSource::MaxRedirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs + 1000); // the source's own deadline comes first
    if (!url.userInfo().isEmpty()) {
        const QByteArray typed = url.password().toUtf8();
        const QByteArray pair = url.userName().toUtf8() + ':' + (typed.isEmpty() ? password : typed);
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
        // With credentials, redirects must stay on the same scheme, host and port, so the
        // authorisation header is never carried to another site.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        url.setUserInfo({});
    }
    request.setUrl(url);
    return request;
}

} // namespace

HttpTitleSource::HttpTitleSource(const QByteArray& address, const NowPlayingSettings& settings, QByteArray password,
                                 QObject* parent)
    : TitleSource(parent), address_(address), settings_(settings), password_(std::move(password)) {
    settings_.intervalSeconds = std::clamp(settings_.intervalSeconds, 1, 300);
    pollTimer_.setInterval(settings_.intervalSeconds * 1000);
    connect(&pollTimer_, &QTimer::timeout, this, &HttpTitleSource::poll);
    // The time-out stays under the interval, so that an answer that never comes does not skip a poll.
    deadline_.setSingleShot(true);
    // Nine tenths of the clamped interval: 5 s gives 4500 ms, and an interval of 0 is first
    // clamped to 1 s, giving 900 ms.
    deadline_.setInterval(settings_.intervalSeconds * 900);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // The flag is set before abort() because finished() reads it to report a time-out rather
        // than a plain cancelled request.
        abort_ = Abort::TimedOut;
        if (reply_) reply_->abort();
    });
}

HttpTitleSource::~HttpTitleSource() {
    stop();
}

QByteArray HttpTitleSource::pollAddress() const {
    if (settings_.mount.isEmpty()) return address_;
    QByteArray server = address_;
    while (server.endsWith('/'))
        server.chop(1);
    return server + "/status-json.xsl";
}

void HttpTitleSource::start() {
    pollTimer_.start();
    poll();
}

void HttpTitleSource::stop() {
    pollTimer_.stop();
    deadline_.stop();
    if (reply_) {
        // Disconnecting first keeps the abort from reaching finished(), which would otherwise
        // record a failure for a stopped source.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
}

void HttpTitleSource::poll() {
    if (reply_) return; // one request at a time
    abort_ = Abort::None;
    reply_ = network_.get(requestFor(pollAddress(), password_, deadline_.interval()));
    connect(reply_, &QNetworkReply::downloadProgress, this, &HttpTitleSource::progress);
    connect(reply_, &QNetworkReply::finished, this, &HttpTitleSource::finished);
    deadline_.start();
}

void HttpTitleSource::progress(qint64 received, qint64 total) {
    // total is -1 when the size is unknown, so only the received count matters then; a declared
    // size over 1,048,576 bytes aborts before the body arrives.
    if (received <= MaxAnswerBytes && total <= MaxAnswerBytes) return;
    abort_ = Abort::TooLarge;
    reply_->abort();
}

void HttpTitleSource::finished() {
    // reply_ is cleared at once so the next poll may start; deleteLater frees the reply only back
    // in the event loop, so it is still read below.
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Order matters: an abort by this source shows up as a cancelled-request error, so abort_ is
    // checked first; the HTTP status comes before the generic error because a 4xx or 5xx answer
    // also carries a network error and the status code is the more precise reason.
    if (abort_ == Abort::TimedOut)
        fail(TimedOut, "Pas de r\xE9ponse du serveur en " + QByteArray::number(deadline_.interval()) + " ms");
    else if (abort_ == Abort::TooLarge)
        fail(TooLarge, "R\xE9ponse refus\xE9"
                       "e : plus de 1 Mio");
    else if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError)
        fail(Redirects, "Trop de redirections, ou redirection refus\xE9"
                        "e");
    else if (error == QNetworkReply::SslHandshakeFailedError)
        fail(TlsError, "Erreur TLS (certificat ou n\xE9gociation)");
    else if (status >= 300)
        fail(HttpError, "Erreur HTTP " + QByteArray::number(status));
    else if (error != QNetworkReply::NoError)
        fail(Unreachable, reasonOf(error));
    else
        takeAnswer(reply->readAll());
}

void HttpTitleSource::takeAnswer(const QByteArray& body) {
    using Outcome = NowPlayingAnswer::Outcome;
    const NowPlayingAnswer answer = settings_.mount.isEmpty() ? titleFromAnswer(body, settings_.field)
                                                              : titleFromIcecastStatus(body, settings_.mount);
    const QByteArray field = settings_.mount.isEmpty() ? settings_.field : "title";
    switch (answer.outcome) {
    case Outcome::InvalidJson:
        return fail(InvalidJson, "R\xE9ponse JSON invalide");
    case Outcome::MissingField:
        return fail(MissingField, "Champ introuvable : " + field);
    case Outcome::NotText:
        return fail(NotText, "Le champ " + field + " n'est pas un texte");
    case Outcome::BadPath:
        return fail(BadPath, "Chemin de champ invalide : " + field);
    case Outcome::NoSourceLive:
        return fail(NoSourceLive, "Aucune source en direct sur " + settings_.mount);
    case Outcome::Title:
        break;
    }
    if (answer.title.isEmpty()) return fail(EmptyTitle, "Titre vide (le dernier titre est gard\xE9)");
    setFailure(0, {});
    if (title_.exists && title_.title == answer.title) return;
    title_ = {true, answer.title};
    emit changed();
}

void HttpTitleSource::fail(int kind, const QByteArray& reason) {
    setFailure(kind, reason);
}
