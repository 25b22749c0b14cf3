/*
 * Holds what the status server shows. Each setter that changes what is shown goes through touch,
 * which sets the change time and emits changed. CommandAccepted and CommandRefused only feed the
 * metrics and emit nothing. Json gives the current view, and Metrics gives the counters as HELP,
 * TYPE and value lines.
 */
#include "app/servicestatus.h"

#include "core/cp1252.h"

#include <QJsonArray>

const char* linkStateName(LinkState state) {
    switch (state) {
    case LinkState::Connected:
        return "connected";
    case LinkState::Lost:
        return "lost";
    case LinkState::Silent:
        return "silent";
    case LinkState::Closed:
        // Closed, and any value outside the enum, falls through to the name after the switch.
        break;
    }
    return "closed";
}

QByteArray linkStateText(LinkState state) {
    switch (state) {
    case LinkState::Connected:
        return "connect\xE9"
               "e";
    case LinkState::Lost:
        return "perdue";
    case LinkState::Silent:
        return "encodeur muet";
    case LinkState::Closed:
        break;
    }
    return "ferm\xE9"
           "e";
}

ServiceStatus::ServiceStatus(QObject* parent) : QObject(parent), since_(QDateTime::currentDateTime()) {}

void ServiceStatus::touch(const QDateTime& when) {
    since_ = when;
    emit changed();
}

void ServiceStatus::TitleSent(const QByteArray& title, const QDateTime& when) {
    ++titlesSent_;
    title_ = cp1252::toUnicode(title);
    touch(when);
}

void ServiceStatus::CommandAccepted(const QDateTime& when) {
    lastAccepted_ = when;
}

void ServiceStatus::CommandRefused() {
    ++commandsRefused_;
}

void ServiceStatus::Answered(const QByteArray& caption, const QDateTime& when) {
    // replace works in place, so a copy is made first: "A&&B" becomes "A&B".
    const QString answer = cp1252::toUnicode(QByteArray(caption).replace("&&", "&"));
    // An unchanged answer keeps the change time and emits nothing.
    if (answer == answer_) return;
    answer_ = answer;
    touch(when);
}

void ServiceStatus::SetLink(LinkState state, const QDateTime& when) {
    if (state == link_) return;
    // Only Lost to Connected counts; Closed to Connected at the start and Silent to Connected do
    // not.
    if (link_ == LinkState::Lost && state == LinkState::Connected) ++reconnections_;
    // Counts each entry into Silent; staying Silent has already returned on the equality test.
    if (state == LinkState::Silent) ++silences_;
    link_ = state;
    touch(when);
}

void ServiceStatus::ErrorReported(const QByteArray& message, const QDateTime& when) {
    lastError_ = cp1252::toUnicode(message);
    touch(when);
}

void ServiceStatus::JournalLine(const QString& line) {
    journal_.append(line);
    // Keeps at most JournalLines lines by dropping the oldest; it emits changed but keeps the
    // change time.
    if (journal_.size() > JournalLines) journal_.removeFirst();
    emit changed();
}

QJsonObject ServiceStatus::Json() const {
    // since_ is given its own offset, so the ISO text carries that offset.
    return {{"title", title_},
            {"answer", answer_},
            {"link", linkStateName(link_)},
            {"lastError", lastError_},
            {"since", since_.toOffsetFromUtc(since_.offsetFromUtc()).toString(Qt::ISODateWithMs)},
            {"journal", QJsonArray::fromStringList(journal_)}};
}

namespace {

void metric(QByteArray& out, const char* name, const char* type, const char* help, const QByteArray& value) {
    // Three lines per metric: "# HELP name text", "# TYPE name type", then "name value".
    out +=
        QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n' + name + ' ' + value + '\n';
}

} // namespace

QByteArray ServiceStatus::Metrics() const {
    QByteArray out;
    metric(out, "ondaline_titles_sent_total", "counter", "Titles the encoder accepted.",
           QByteArray::number(titlesSent_));
    metric(out, "ondaline_commands_refused_total", "counter", "Commands the encoder refused or that failed.",
           QByteArray::number(commandsRefused_));
    metric(out, "ondaline_reconnections_total", "counter", "Lost links that came back.",
           QByteArray::number(reconnections_));
    metric(out, "ondaline_silences_total", "counter", "Times the encoder fell silent.", QByteArray::number(silences_));
    metric(out, "ondaline_link_up", "gauge", "1 while the port is open and the encoder answers.",
           link_ == LinkState::Connected ? "1" : "0");
    // Seconds since the epoch with milliseconds: 1500 ms gives "1.500". The value is 0 before any
    // accepted command.
    const double last = lastAccepted_.isValid() ? lastAccepted_.toMSecsSinceEpoch() / 1000.0 : 0.0;
    metric(out, "ondaline_last_accepted_timestamp_seconds", "gauge",
           "Time of the last command the encoder accepted (0: none yet).", QByteArray::number(last, 'f', 3));
    return out;
}
