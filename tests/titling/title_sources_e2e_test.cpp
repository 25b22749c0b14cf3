// The real program takes its titles from a now-playing address served by the test, and from an MPRIS player
// on a private session bus; each title reaches the encoder simulator, each bad answer sends nothing and keeps
// the last title. Normalise options are off so titles reach the line as they are.

#include "support/local_http_server.h"
#include "support/machine_ports.h"
#include "support/private_session_bus.h"
#include "support/real_program.h"
#include "support/test_mpris_player.h"

#include <QFileInfo>

namespace {

using testsupport::LocalHttpServer;
using testsupport::RealProgram;
using testsupport::waitUntil;

const QByteArray kOptionsOff = "Majuscules=0\r\nAccents=0\r\nNettoyer=0\r\nTronquer=0\r\n";

struct Station {
    RealProgram program;
    testsupport::MachinePorts machine;
    EncoderSimulator& encoder = machine.addEncoder("ttyV0");

    void launch(const QByteArray& titling, const testsupport::ProgramVariables& variables = {}) {
        program.store("[Titrage]\r\n" + titling + kOptionsOff + "[COM]\r\nPort=" + machine.path("ttyV0") +
                      "\r\nEtat=1\r\n");
        testsupport::ProgramVariables all = variables;
        all.append({"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")});
        all.append({"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())});
        program.launch(all);
    }
    // How many times the encoder received the title command for title.
    int sent(const QByteArray& title) const {
        int count = 0;
        for (const auto& line : encoder.receivedLines())
            count += line.text == "PS_TEXT=" + title;
        return count;
    }
    bool receives(const QByteArray& title, int times = 1) const {
        return waitUntil([&] { return sent(title) >= times; }, RealProgram::kDeadlineMs);
    }
    int titleCommands() const {
        int count = 0;
        for (const auto& line : encoder.receivedLines())
            count += line.text.startsWith("PS_TEXT=");
        return count;
    }
    QByteArray journal() const {
        QFile f(QFileInfo(QFile::decodeName(program.settingsPath())).dir().filePath("journal.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray nowPlaying(const QByteArray& title) {
    return R"({"now_playing":{"song":{"text":")" + title + R"("}}})";
}

TEST(TitleSourcesE2eTest, ANowPlayingAddressFeedsTheEncoderAndSurvivesBadAnswers) {
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setAnswer({200, nowPlaying("Song A")});
    Station station;
    const QByteArray address = "http://radio:s3cret@127.0.0.1:" + QByteArray::number(server.port()) + "/now";
    station.launch("Source=" + address + "\r\nChamp=now_playing.song.text\r\nIntervalle=1\r\n");
    ASSERT_TRUE(station.receives("Song A"));
    // The title may go out twice at the start, when it arrives before the port opens (opening resends it):
    // two more polls and the start is over.
    const int started = server.requests();
    ASSERT_TRUE(waitUntil([&] { return server.requests() >= started + 2; }, RealProgram::kDeadlineMs));
    EXPECT_TRUE(server.heads().first().contains("Authorization: Basic " + QByteArray("radio:s3cret").toBase64()));

    // Each bad answer, held for two polls, sends nothing; the next good title goes out.
    const struct {
        const char* name;
        LocalHttpServer::Answer answer;
    } bad[] = {
        {"HTTP error", {503, "busy"}},
        {"invalid JSON", {200, R"({"now_playing":)"}},
        {"invalid UTF-8", {200, nowPlaying("caf\xC3(")}},
        {"10 MiB of JSON", {200, nowPlaying(QByteArray(10 << 20, 'x'))}},
        {"a number", {200, R"({"now_playing":{"song":{"text":42}}})"}},
        {"an object", {200, R"({"now_playing":{"song":{"text":{"a":"b"}}}})"}},
        {"a missing field", {200, R"({"now_playing":{}})"}},
        {"no answer", {200, {}, {}, {}, 0, true}},
        {"an answer slower than the interval", {200, nowPlaying("Too late"), {}, {}, 1500}},
        {"the same title again", {200, nowPlaying("Song A")}},
    };
    for (const auto& row : bad) {
        const int before = station.titleCommands();
        server.setAnswer(row.answer);
        const int polled = server.requests();
        ASSERT_TRUE(waitUntil([&] { return server.requests() >= polled + 2; }, RealProgram::kDeadlineMs)) << row.name;
        EXPECT_EQ(station.titleCommands(), before) << row.name << ": nothing is sent";
    }
    EXPECT_EQ(server.mostOpenAtOnce(), 1) << "one request at a time";

    server.setAnswer({200, nowPlaying("Line one\\nline two")});
    ASSERT_TRUE(station.receives("Line one"));
    server.setAnswer({200, nowPlaying("No\\u00ebl \\u2013 live")});
    ASSERT_TRUE(station.receives("No\xEBl \x96 live")) << "UTF-8 reaches the encoder as Windows-1252";

    // Each kind of failure is journaled, with the address but never its password.
    ASSERT_TRUE(waitUntil([&] { return station.journal().contains("Erreur HTTP 503"); }, RealProgram::kDeadlineMs));
    const QByteArray journal = station.journal();
    EXPECT_TRUE(journal.contains("Source de titrage http://radio@127.0.0.1:")) << journal.constData();
    EXPECT_FALSE(journal.contains("s3cret")) << journal.constData();
    // A password written into the settings by hand moves to the private credentials file.
    QFile credentials(
        QFileInfo(QFile::decodeName(station.program.settingsPath())).dir().filePath("identifiants.netrc"));
    ASSERT_TRUE(credentials.open(QIODevice::ReadOnly));
    EXPECT_TRUE(credentials.readAll().contains("login radio password s3cret"));
    EXPECT_EQ(credentials.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(journal.count("Erreur HTTP 503"), 1);
    EXPECT_TRUE(journal.contains("plus de 1 Mio"));
    EXPECT_TRUE(station.program.isRunning());
}

TEST(TitleSourcesE2eTest, AServerDownAtStartIsWaitedFor) {
    quint16 port = 0;
    {
        LocalHttpServer probe;
        port = probe.port();
    }
    Station station;
    station.launch("Source=http://127.0.0.1:" + QByteArray::number(port) + "/now\r\nIntervalle=1\r\n");
    // The program polls a closed port: nothing is sent, not even an empty title.
    ASSERT_TRUE(waitUntil([&] { return station.journal().contains("connexion refus"); }, RealProgram::kDeadlineMs));
    EXPECT_EQ(station.titleCommands(), 0);
    LocalHttpServer server(port);
    if (!server.isListening()) GTEST_SKIP() << "the port was taken meanwhile";
    server.setAnswer({200, "Plain text title\r\nsecond line\r\n", "text/plain"});
    EXPECT_TRUE(station.receives("Plain text title"));
}

TEST(TitleSourcesE2eTest, AnMprisPlayerFeedsTheEncoderAcrossItsComingsAndGoings) {
    testsupport::PrivateSessionBus bus;
    if (!bus.available()) GTEST_SKIP() << bus.why().toStdString();
    const QString name = "org.mpris.MediaPlayer2.e2eplayer";
    testsupport::TestMprisPlayer player(bus.address(), name);
    ASSERT_TRUE(player.join());
    player.setTrack({"Artist"}, "First");
    Station station;
    station.launch("Source=mpris:" + name.toUtf8() + "\r\n", {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(station.receives("Artist - First"));

    player.setTrack({"A", "B"}, "Second");
    ASSERT_TRUE(station.receives("A, B - Second"));
    player.setPlaybackStatus("Stopped");
    player.setTrack({}, "");
    player.leave();
    ASSERT_TRUE(player.join());
    player.setTrack({}, "Third");
    ASSERT_TRUE(station.receives("Third"));
    // Between the last "Second" and "Third", no title command: a stop, an empty title and a departure send
    // nothing (a title sent twice at the start, when the port opens, comes before).
    QList<QByteArray> titles;
    for (const auto& line : station.encoder.receivedLines())
        if (line.text.startsWith("PS_TEXT=")) titles.append(line.text);
    const qsizetype second = titles.lastIndexOf("PS_TEXT=A, B - Second");
    EXPECT_EQ(titles.indexOf("PS_TEXT=Third"), second + 1) << titles.join(" | ").constData();
    EXPECT_EQ(station.sent("Third"), 1);
}

} // namespace
