/*
 * Exercises ServiceStatus, which records link state, titles, answers, errors and journal lines
 * with their times. It reports them two ways: Json() for the status page, and Metrics() as text
 * lines of the form "name value". The tests feed events at fixed offsets from t0 and read them
 * back. They check which events move the "since" time, how the journal is bounded and how link
 * transitions are counted.
 */
#include "app/servicestatus.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// A fixed reference time, so every expected "since" and timestamp is an exact offset from it.
const QDateTime t0 = QDateTime::fromString("2026-12-13T10:00:00.000Z", Qt::ISODateWithMs);

// The value of one sample in the metrics text ("" when absent).
QByteArray sample(const ServiceStatus& status, const QByteArray& name) {
    // The trailing space in the match keeps a name from picking up another sample whose name
    // merely starts with it; the value is everything after that space.
    for (const QByteArray& line : status.Metrics().split('\n'))
        if (line.startsWith(name + ' ')) return line.mid(name.size() + 1);
    return {};
}

TEST(ServiceStatus, TheJsonTellsTheTitleAnswerLinkErrorAndTheTimeOfTheLastChange) {
    ServiceStatus status;
    status.SetLink(LinkState::Connected, t0);
    status.TitleSent("CAF\xC9 & CO", t0.addSecs(1));
    status.Answered("OK && FINE", t0.addSecs(2));
    status.ErrorReported("Port perdu", t0.addSecs(3));
    const QJsonObject json = status.Json();
    EXPECT_EQ(json["title"], QString::fromUtf8("CAFÉ & CO"));
    EXPECT_EQ(json["answer"], "OK & FINE"); // a label's "&&" is one "&"
    EXPECT_EQ(json["link"], "connected");
    EXPECT_EQ(json["lastError"], "Port perdu");
    // since follows the latest change, here the error at t0+3 s, not the link set at t0.
    EXPECT_EQ(QDateTime::fromString(json["since"].toString(), Qt::ISODateWithMs), t0.addSecs(3));
}

TEST(ServiceStatus, EachLinkStateHasItsNameAndItsFrenchText) {
    const struct {
        LinkState state;
        const char* name;
        QByteArray text;
    } cases[] = {{LinkState::Closed, "closed",
                  "ferm\xE9"
                  "e"},
                 {LinkState::Connected, "connected",
                  "connect\xE9"
                  "e"},
                 {LinkState::Lost, "lost", "perdue"},
                 {LinkState::Silent, "silent", "encodeur muet"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(linkStateName(c.state), c.name);
        EXPECT_EQ(linkStateText(c.state), c.text) << c.name;
    }
}

TEST(ServiceStatus, AnUnchangedAnswerIsNoChange) {
    ServiceStatus status;
    status.Answered("OK", t0);
    status.Answered("OK", t0.addSecs(5));
    // The second, identical answer at t0+5 s is no change, so since stays at t0.
    EXPECT_EQ(QDateTime::fromString(status.Json()["since"].toString(), Qt::ISODateWithMs), t0);
}

TEST(ServiceStatus, TheJournalKeepsTheLast50Lines) {
    ServiceStatus status;
    for (int i = 1; i <= 60; ++i)
        status.JournalLine(QString("line %1").arg(i));
    const QJsonArray journal = status.Json()["journal"].toArray();
    ASSERT_EQ(journal.size(), ServiceStatus::JournalLines);
    EXPECT_EQ(journal.first(), "line 11");
    EXPECT_EQ(journal.last(), "line 60");
}

TEST(ServiceStatus, ALostLinkComingBackCountsAReconnectionAndEachSilenceStartCountsOne) {
    ServiceStatus status;
    const LinkState steps[] = {LinkState::Connected, LinkState::Silent, LinkState::Silent,
                               LinkState::Connected, LinkState::Lost,   LinkState::Lost,
                               LinkState::Connected, LinkState::Closed, LinkState::Connected};
    // Traced: Connected to Silent counts one silence; Silent to Silent counts none; Silent to
    // Connected is no reconnection; Lost to Lost counts nothing; Lost to Connected is the one
    // reconnection.
    for (LinkState step : steps)
        status.SetLink(step, t0);
    EXPECT_EQ(sample(status, "ondaline_reconnections_total"), "1"); // closed -> connected is no reconnection
    EXPECT_EQ(sample(status, "ondaline_silences_total"), "1");
    EXPECT_EQ(sample(status, "ondaline_link_up"), "1");
    // link_up reads 1 only while Connected; Silent reads 0 even though the link was never Lost.
    status.SetLink(LinkState::Silent, t0);
    EXPECT_EQ(sample(status, "ondaline_link_up"), "0");
}

TEST(ServiceStatus, TheMetricsCountTitlesRefusalsAndTheLastAcceptedTime) {
    ServiceStatus status;
    // Before any accepted command the timestamp is zero, printed with three decimals.
    EXPECT_EQ(sample(status, "ondaline_last_accepted_timestamp_seconds"), "0.000");
    status.TitleSent("A", t0);
    status.TitleSent("B", t0);
    status.CommandRefused();
    status.CommandAccepted(t0.addMSecs(1500));
    EXPECT_EQ(sample(status, "ondaline_titles_sent_total"), "2");
    EXPECT_EQ(sample(status, "ondaline_commands_refused_total"), "1");
    // CommandAccepted at t0 plus 1500 ms gives t0's epoch seconds plus 1.5, formatted with three
    // decimals so the milliseconds show as .500.
    EXPECT_EQ(sample(status, "ondaline_last_accepted_timestamp_seconds"),
              QByteArray::number(t0.toSecsSinceEpoch() + 1.5, 'f', 3));
    // The metrics text declares each counter's type in the Prometheus text exposition format.
    EXPECT_TRUE(status.Metrics().contains("# TYPE ondaline_titles_sent_total counter\n"));
}

} // namespace
