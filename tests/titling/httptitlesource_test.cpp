// The now-playing poller against a real HTTP server on the loopback address, polled every second.

#include "titling/httptitlesource.h"

#include "support/local_http_server.h"
#include "support/wait.h"
#include "titling/titlesourcerecord.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LocalHttpServer;
using testsupport::waitUntil;

constexpr int kDeadlineMs = 10000;

LocalHttpServer::Answer json(const QByteArray& title) {
    return {200, R"({"now":{"text":")" + title + R"("}})"};
}

struct Poller {
    explicit Poller(const QByteArray& address, const QByteArray& field = "now.text")
        : source(address, {1, field, {}}), record(source) {}
    // Waits for the next request to be answered (the one after those seen so far).
    bool pollsAgain(const LocalHttpServer& server, int times = 1) {
        const int seen = server.requests();
        return waitUntil([&] { return server.requests() >= seen + times; }, kDeadlineMs);
    }
    QList<QByteArray> journaled() const { return record.journaled; }
    HttpTitleSource source;
    TitleSourceRecord record;
};

TEST(HttpTitleSourceTest, RaisesChangedOnlyWhenTheTitleChanges) {
    LocalHttpServer server;
    server.setAnswer(json("Song A"));
    Poller poller(server.url("/now"));
    poller.source.start();
    ASSERT_TRUE(waitUntil([&] { return poller.record.changes == 1; }, kDeadlineMs));
    EXPECT_EQ(poller.source.read().title, "Song A");
    EXPECT_TRUE(poller.source.read().exists);
    ASSERT_TRUE(poller.pollsAgain(server, 2));
    EXPECT_EQ(poller.record.changes, 1) << "the same title polled again is no change";
    server.setAnswer(json("Song B"));
    ASSERT_TRUE(waitUntil([&] { return poller.record.changes == 2; }, kDeadlineMs));
    EXPECT_EQ(poller.source.read().title, "Song B");
    EXPECT_TRUE(poller.source.failure().isEmpty());
}

TEST(HttpTitleSourceTest, NoTitleIsKnownBeforeTheFirstAnswer) {
    LocalHttpServer server;
    server.setAnswer({200, {}, {}, {}, 0, true});
    Poller poller(server.url("/now"));
    EXPECT_FALSE(poller.source.read().exists);
    EXPECT_FALSE(poller.source.sendsUnknownTitle());
}

struct BadAnswer {
    const char* name; // the case's name in the test list
    LocalHttpServer::Answer answer;
    QByteArray reason;
};

void PrintTo(const BadAnswer& row, std::ostream* out) {
    *out << row.name;
}

const BadAnswer kBadAnswers[] = {
    {"HttpError500", {500, "oops"}, "Erreur HTTP 500"},
    {"HttpError404", {404, R"({"now":{"text":"Not this"}})"}, "Erreur HTTP 404"},
    {"CutJson", {200, R"({"now":)"}, "R\xE9ponse JSON invalide"},
    {"InvalidUtf8", {200, "{\"now\":{\"text\":\"caf\xC3(\"}}"}, "R\xE9ponse JSON invalide"},
    {"MissingField", {200, R"({"now":{}})"}, "Champ introuvable : now.text"},
    {"Number", {200, R"({"now":{"text":12}})"}, "Le champ now.text n'est pas un texte"},
    {"Object", {200, R"({"now":{"text":{"a":"b"}}})"}, "Le champ now.text n'est pas un texte"},
    {"EmptyTitle", {200, R"({"now":{"text":""}})"}, "Titre vide (le dernier titre est gard\xE9)"},
    {"TenMebibytes",
     {200, R"({"now":{"text":")" + QByteArray(10 << 20, 'x') + R"("}})"},
     "R\xE9ponse refus\xE9"
     "e : plus de 1 Mio"},
    {"NoAnswer", {200, {}, {}, {}, 0, true}, "Pas de r\xE9ponse du serveur en 900 ms"},
    {"SlowerThanTheInterval", {200, json("Late").body, {}, {}, 1500}, "Pas de r\xE9ponse du serveur en 900 ms"},
    {"RedirectLoop",
     {302, {}, {}, "Location: /now\r\n"},
     "Trop de redirections, ou redirection refus\xE9"
     "e"},
};

class BadAnswerTest : public ::testing::TestWithParam<BadAnswer> {};

// Each bad answer keeps the last title, says why, journals once, and the next good answer clears it.
TEST_P(BadAnswerTest, KeepsTheLastTitleAndSaysWhyOnce) {
    const BadAnswer& row = GetParam();
    LocalHttpServer server;
    server.setAnswer(json("Good"));
    Poller poller(server.url("/now"));
    poller.source.start();
    ASSERT_TRUE(waitUntil([&] { return poller.record.changes == 1; }, kDeadlineMs)) << row.reason.constData();
    server.setAnswer(row.answer);
    ASSERT_TRUE(waitUntil([&] { return poller.source.failure() == row.reason; }, kDeadlineMs))
        << row.reason.constData() << " / " << poller.source.failure().constData();
    ASSERT_TRUE(poller.pollsAgain(server)) << row.reason.constData();
    EXPECT_EQ(poller.source.failure(), row.reason);
    EXPECT_EQ(poller.journaled(), QList<QByteArray>{row.reason}) << "journaled once";
    EXPECT_EQ(poller.source.read().title, "Good") << row.reason.constData();
    EXPECT_EQ(poller.record.changes, 1) << row.reason.constData();
    EXPECT_EQ(server.mostOpenAtOnce(), 1) << row.reason.constData() << ": one request at a time";
    server.setAnswer(json("Good"));
    ASSERT_TRUE(waitUntil([&] { return poller.source.failure().isEmpty(); }, kDeadlineMs)) << row.reason.constData();
    EXPECT_EQ(poller.record.changes, 1) << row.reason.constData() << ": the same title again is no change";
}

INSTANTIATE_TEST_SUITE_P(HttpTitleSource, BadAnswerTest, ::testing::ValuesIn(kBadAnswers),
                         [](const ::testing::TestParamInfo<BadAnswer>& row) { return std::string(row.param.name); });

// A failure that goes on with another detail is shown as it is now, but journaled once: a server that
// changes its error code at every poll must not fill the journal.
TEST(HttpTitleSourceTest, AFailureThatChangesItsDetailIsJournaledOnce) {
    LocalHttpServer server;
    server.setAnswer({500, "down"});
    Poller poller(server.url("/now"));
    poller.source.start();
    ASSERT_TRUE(waitUntil([&] { return poller.source.failure() == "Erreur HTTP 500"; }, kDeadlineMs));
    server.setAnswer({404, "gone"});
    ASSERT_TRUE(waitUntil([&] { return poller.source.failure() == "Erreur HTTP 404"; }, kDeadlineMs));
    server.setAnswer({200, "not json"});
    ASSERT_TRUE(waitUntil([&] { return poller.source.failure().startsWith("R\xE9ponse JSON"); }, kDeadlineMs));
    EXPECT_EQ(poller.journaled(), (QList<QByteArray>{"Erreur HTTP 500", "R\xE9ponse JSON invalide"}))
        << "another kind of failure is journaled again";
}

TEST(HttpTitleSourceTest, AServerDownAtStartIsTriedAgainAtEachPoll) {
    quint16 port = 0;
    {
        LocalHttpServer gone;
        port = gone.port();
    }
    Poller poller("http://127.0.0.1:" + QByteArray::number(port) + "/now");
    poller.source.start();
    ASSERT_TRUE(waitUntil([&] { return !poller.source.failure().isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(poller.source.failure(), "Serveur injoignable (connexion refus\xE9"
                                       "e)");
    EXPECT_FALSE(poller.source.read().exists);
    QTcpServer back;
    if (!back.listen(QHostAddress::LocalHost, port)) GTEST_SKIP() << "the port was taken meanwhile";
    ASSERT_TRUE(waitUntil([&] { return back.hasPendingConnections(); }, kDeadlineMs)) << "polled again";
}

TEST(HttpTitleSourceTest, CredentialsGoAsAHeaderAndNeverIntoTheFailure) {
    LocalHttpServer server;
    server.setAnswer({401, "no"});
    const QByteArray address = "http://radio:s3cr%40t@127.0.0.1:" + QByteArray::number(server.port()) + "/now";
    Poller poller(address);
    poller.source.start();
    ASSERT_TRUE(waitUntil([&] { return !poller.source.failure().isEmpty(); }, kDeadlineMs));
    ASSERT_GE(server.requests(), 1);
    EXPECT_TRUE(server.heads().first().contains("Authorization: Basic " + QByteArray("radio:s3cr@t").toBase64()))
        << server.heads().first().constData();
    EXPECT_FALSE(server.heads().first().contains("s3cr")) << "not in the request line";
    EXPECT_FALSE(poller.source.failure().contains("s3cr"));
    for (const QByteArray& line : poller.journaled())
        EXPECT_FALSE(line.contains("s3cr"));
}

TEST(HttpTitleSourceTest, AnIcecastServerIsAskedForItsStatus) {
    LocalHttpServer server;
    server.setAnswer({200, R"({"icestats":{"source":{"listenurl":"http://127.0.0.1:8000/live","title":"On air"}}})"});
    HttpTitleSource source(server.url("/"), {1, {}, "/live"});
    EXPECT_EQ(source.pollAddress(), server.url("/status-json.xsl"));
    TitleSourceRecord record(source);
    source.start();
    ASSERT_TRUE(waitUntil([&] { return record.changes == 1; }, kDeadlineMs));
    EXPECT_EQ(source.read().title, "On air");
    EXPECT_TRUE(server.heads().first().startsWith("GET /status-json.xsl HTTP/1.1"));
    server.setAnswer({200, R"({"icestats":{"admin":"x"}})"});
    ASSERT_TRUE(waitUntil([&] { return !source.failure().isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(source.failure(), "Aucune source en direct sur /live");
    EXPECT_EQ(source.read().title, "On air");
}

} // namespace
