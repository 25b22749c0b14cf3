/*
 * Turns the body of a now-playing answer into a NowPlayingAnswer. A plain-text answer is its first
 * line. A JSON answer is looked up by field path through lookUpJsonField, whose outcome outcomeOf
 * maps onto the answer's. An Icecast status is searched for the source whose listen URL path is
 * the mount. Every found title passes through firstLineAsTitle.
 */
#include "titling/nowplayinganswer.h"

#include "titling/jsonfieldpath.h"
#include "titling/title_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <optional>

namespace {

using Outcome = NowPlayingAnswer::Outcome;

Outcome outcomeOf(JsonFieldLookup::Outcome lookup) {
    switch (lookup) {
    case JsonFieldLookup::Outcome::Found:
        return Outcome::Title;
    case JsonFieldLookup::Outcome::Missing:
        return Outcome::MissingField;
    case JsonFieldLookup::Outcome::NotText:
        return Outcome::NotText;
    case JsonFieldLookup::Outcome::BadPath:
        break;
    }
    return Outcome::BadPath;
}

std::optional<QJsonValue> parseJson(QByteArrayView body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Whether an Icecast source serves mount: its listen address ends with the mount's path.
bool servesMount(const QJsonObject& source, const QString& mount) {
    return QUrl(source.value("listenurl").toString()).path() == mount;
}

std::optional<QJsonObject> sourceOfMount(const QJsonValue& sources, const QString& mount) {
    // A lone source object is wrapped as a one-item list; without a "source" key the list holds
    // one undefined value, which matches nothing and gives NoSourceLive.
    const QJsonArray list = sources.isArray() ? sources.toArray() : QJsonArray{sources};
    for (const QJsonValue& source : list)
        if (source.isObject() && servesMount(source.toObject(), mount)) return source.toObject();
    return std::nullopt;
}

} // namespace

QByteArray firstLineAsTitle(QByteArrayView bytes) {
    FirstLine line;
    line.Add(bytes);
    return line.Line();
}

NowPlayingAnswer titleFromAnswer(QByteArrayView body, QByteArrayView field) {
    // An empty field means the body is plain text and is never parsed as JSON.
    if (field.isEmpty()) return {Outcome::Title, firstLineAsTitle(body)};
    const std::optional<QJsonValue> root = parseJson(body);
    if (!root) return {Outcome::InvalidJson, {}};
    const JsonFieldLookup found = lookUpJsonField(*root, field);
    if (found.outcome != JsonFieldLookup::Outcome::Found) return {outcomeOf(found.outcome), {}};
    return {Outcome::Title, firstLineAsTitle(found.text.toUtf8())};
}

NowPlayingAnswer titleFromIcecastStatus(QByteArrayView body, QByteArrayView mount) {
    const std::optional<QJsonValue> root = parseJson(body);
    if (!root) return {Outcome::InvalidJson, {}};
    const QJsonValue stats = root->toObject().value("icestats");
    if (!stats.isObject()) return {Outcome::MissingField, {}};
    // The mount gets a leading slash when it lacks one, so "live" and "/live" both search for
    // "/live".
    const QString path = (mount.startsWith('/') ? QString() : QString("/")) + QString::fromUtf8(mount);
    const std::optional<QJsonObject> source = sourceOfMount(stats.toObject().value("source"), path);
    if (!source) return {Outcome::NoSourceLive, {}};
    const QJsonValue title = source->value("title");
    const QJsonValue artist = source->value("artist");
    if (title.isUndefined()) return {Outcome::MissingField, {}};
    // A missing artist is allowed, but an artist of another type fails; an empty artist gives the
    // title alone.
    if (!title.isString() || (!artist.isUndefined() && !artist.isString())) return {Outcome::NotText, {}};
    const QString text = artist.toString().isEmpty() ? title.toString() : artist.toString() + " - " + title.toString();
    return {Outcome::Title, firstLineAsTitle(text.toUtf8())};
}
