// The encoder simulator seen from a plain terminal descriptor, and its command-line tool.
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace std::chrono;
using Dialect = EncoderSimulator::Dialect;

// The program's side of the line: raw, non-blocking.
class Terminal {
public:
    // The device is opened non-blocking and without becoming the controlling terminal, so reads
    // never hang the test. Raw mode keeps CR and LF bytes unchanged in both directions.
    explicit Terminal(const QByteArray& path) : fd_(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        termios t{};
        // If tcgetattr fails, the line settings are left as they were.
        if (fd_ >= 0 && ::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    // A short write fails the test, since a partial line would change what the simulator parses.
    void send(const QByteArray& bytes) { ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }
    // Waits up to firstMs for the first byte (a loaded machine may be slow to answer), then reads until the
    // line stays silent for silenceMs, or for 3 s at most.
    QByteArray receive(int silenceMs = 150, int firstMs = 5000) {
        QByteArray got;
        pollfd p{fd_, POLLIN, 0};
        // The overall limit adds firstMs to the 3 s, so a slow first byte does not eat into the
        // time left for the rest.
        const auto end = steady_clock::now() + seconds(3) + milliseconds(firstMs);
        // The first poll waits firstMs. Once a byte has arrived, each further poll waits only
        // silenceMs, so the loop ends at the first gap of that length.
        while (steady_clock::now() < end && ::poll(&p, 1, got.isEmpty() ? firstMs : silenceMs) > 0) {
            char buffer[4096];
            const auto n = ::read(fd_, buffer, sizeof buffer);
            // A read error or end of file stops the loop and returns what was gathered so far.
            if (n <= 0) break;
            got.append(buffer, int(n));
        }
        return got;
    }

private:
    int fd_;
};

class EncoderSimulatorTest : public ::testing::Test {
protected:
    // Every test of this fixture starts with the simulator running on its own device, with no link
    // path.
    void SetUp() override { ASSERT_TRUE(sim.start()) << sim.errorString().constData(); }
    EncoderSimulator sim;
};

TEST_F(EncoderSimulatorTest, DialectsAnswerSetQueryAndStatusLines) {
    struct Row {
        Dialect dialect;
        QByteArray line;
        QByteArray reply;
    };
    // Rows run in order on one line and share the simulator's stored values: the Silent row stores
    // X, and the next OkNo row reads it back.
    const Row rows[] = {
        {Dialect::OkNo, "PS_TEXT=NOEL A PARIS\r\n", "OK\r\n"},
        {Dialect::OkNo, "PS_TEXT?\r\n", "NOEL A PARIS\r\n"},
        {Dialect::OkNo, "PS_TEXT\r\n", "PS_TEXT=NOEL A PARIS\r\n"},
        {Dialect::OkNo, "RT?\r\n", "NO\r\n"},
        {Dialect::OkNo, "\r\n", "NO\r\n"},
        {Dialect::OkNo, "=VALUE\r\n", "NO\r\n"},
        {Dialect::OkNo, "PI=C201\r", "OK\r\n"}, // CR alone ends a line too
        {Dialect::PlusBang, "PI?\r\n", "C201\r\n\r\n"},
        {Dialect::PlusBang, "RT=HELLO\r\n", "+\r\n\r\n"},
        {Dialect::PlusBang, "DI?\r\n", "!\r\n\r\n"},
        {Dialect::PlusBang, "?\r\n", "-\r\n\r\n"},
        {Dialect::Silent, "PS_TEXT=X\r\n", ""},
        {Dialect::OkNo, "PS_TEXT?\r\n", "X\r\n"}, // silent, but it stored the value
    };
    Terminal line(sim.slavePath());
    ASSERT_TRUE(line.isOpen());
    // The dialect is switched before each send, so each reply shows that row's dialect.
    for (const Row& r : rows) {
        sim.setDialect(r.dialect);
        line.send(r.line);
        EXPECT_EQ(line.receive(), r.reply) << r.line.constData();
    }
    EXPECT_EQ(sim.value("PI"), "C201");
    // Every row's line is recorded, including the empty one and those answered NO, so the count
    // equals the row count.
    EXPECT_EQ(sim.receivedLines().size(), qsizetype(std::size(rows)));
    EXPECT_EQ(sim.receivedLines()[0].text, "PS_TEXT=NOEL A PARIS");
}

// When asked, LF alone ends a line as CR does; the LF of a CR LF ends nothing more, even when it comes in a
// later read.
TEST_F(EncoderSimulatorTest, LinesEndWithCrLfCrOrLf) {
    // LF ends lines only because it is turned on here.
    sim.setLfEndsLines(true);
    Terminal line(sim.slavePath());
    ASSERT_TRUE(line.isOpen());
    // The lone LF sent after "B=2\r" completes a CR LF split across writes. It must not yield an
    // empty line, so four writes give three lines.
    for (const QByteArray& bytes :
         {QByteArray("A=1\n"), QByteArray("B=2\r"), QByteArray("\n"), QByteArray("C=3\r\n")}) {
        line.send(bytes);
        // Each reply is drained so that answers do not pile up on the line.
        line.receive(50);
    }
    ASSERT_TRUE(sim.waitForLines(3, 3000));
    const QList<EncoderSimulator::ReceivedLine> got = sim.receivedLines();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].text, "A=1");
    EXPECT_EQ(got[1].text, "B=2");
    EXPECT_EQ(got[2].text, "C=3");
}

// A value is read as the encoder's text set: the same bytes show other letters in another set.
TEST_F(EncoderSimulatorTest, ValuesAreReadInTheTextSet) {
    // Bytes are stored under two keys and then read as text under different sets.
    sim.setValue("RT1", "No\x93l");
    sim.setValue("TEXT", "No\xC3\xABl");
    sim.setTextSet(EncoderSimulator::TextSet::Rds);
    EXPECT_EQ(sim.text("RT1"), QStringLiteral(u"No\u00EBl"));
    sim.setTextSet(EncoderSimulator::TextSet::Utf8);
    EXPECT_EQ(sim.text("TEXT"), QStringLiteral(u"No\u00EBl"));
    sim.setTextSet(EncoderSimulator::TextSet::Windows1252);
    // Read as Windows-1252, the byte that the RDS set shows as ë becomes a curly quote.
    EXPECT_EQ(sim.text("RT1"), QStringLiteral(u"No\u201Cl"));
}

TEST_F(EncoderSimulatorTest, KnobsShapeTheAnswer) {
    Terminal line(sim.slavePath());
    // With echo on, the received line comes back before the answer.
    sim.setEcho(true);
    line.send("PS_TEXT=A\r\n");
    EXPECT_EQ(line.receive(), "PS_TEXT=A\r\nOK\r\n");
    sim.setEcho(false);

    sim.setZeroByteInReply(true);
    line.send("PS_TEXT?\r\n");
    // The length of 9 is given so the zero byte and the trailing bytes are compared too.
    EXPECT_EQ(line.receive(), QByteArray("A\0TRAIL\r\n", 9));
    sim.setZeroByteInReply(false);

    // The queued raw reply replaces the answer to the next line and goes out exactly as given,
    // with no line end added.
    sim.queueRawReply("RAW\rBYTES");
    line.send("ANY\r\n");
    EXPECT_EQ(line.receive(), "RAW\rBYTES");

    // Bursts: the first piece arrives, then silence longer than our wait, then the rest.
    sim.setBursts(2, 500);
    line.send("PS_TEXT=ABCDEF\r\n");
    // A 100 ms silence wait returns only the first piece; the next read allows 1500 ms for the
    // rest.
    EXPECT_EQ(line.receive(100), "OK");
    EXPECT_EQ(line.receive(1500), "\r\n");
}

TEST_F(EncoderSimulatorTest, ReplyDelayAndTimeStamps) {
    Terminal line(sim.slavePath());
    sim.setReplyDelay(300);
    const auto sent = steady_clock::now();
    // Two lines in one write still get two separate replies, each delayed 300 ms, hence the 600 ms
    // floor.
    line.send("A=1\r\nB=2\r\n");
    ASSERT_TRUE(sim.waitForLines(1, 5000));
    EXPECT_EQ(line.receive(1000), "OK\r\nOK\r\n");
    const auto received = steady_clock::now();
    EXPECT_GE(duration_cast<milliseconds>(received - sent).count(), 600) << "two replies, each delayed";
    const auto lines = sim.receivedLines();
    ASSERT_EQ(lines.size(), 2);
    // Time stamps follow arrival order, and none precedes the send.
    EXPECT_LE(lines[0].at, lines[1].at);
    EXPECT_GE(lines[0].at, sent);
    // Only two lines arrived, so waiting for three fails after 50 ms.
    EXPECT_FALSE(sim.waitForLines(3, 50));
    // clearReceived empties both the line list and the raw byte record.
    sim.clearReceived();
    EXPECT_TRUE(sim.receivedLines().isEmpty());
    EXPECT_TRUE(sim.receivedBytes().isEmpty());
}

TEST_F(EncoderSimulatorTest, EndlessTalkerAndVanishing) {
    Terminal line(sim.slavePath());
    sim.setEndlessTalk(true, 10);
    // While talking, the simulator writes without being asked, so one read collects several
    // copies.
    EXPECT_GE(line.receive(100).count("BLA BLA BLA\r\n"), 3);
    sim.setEndlessTalk(false);
    // This read drains what was still in flight when the talk stopped, so the next read sees only
    // silence.
    line.receive(100, 100);
    EXPECT_EQ(line.receive(100, 300), QByteArray());

    // The first line is answered. The second is recorded but never answered, and the simulator
    // still reports itself running.
    sim.setVanishOnLine(2);
    line.send("FIRST=1\r\n");
    EXPECT_EQ(line.receive(), "OK\r\n");
    line.send("SECOND=2\r\n");
    ASSERT_TRUE(testsupport::waitUntil([&] { return sim.hasVanished(); }, 5000));
    EXPECT_EQ(line.receive(150, 300), QByteArray()) << "the second line is not answered";
    EXPECT_EQ(sim.receivedLines().size(), 2);
    EXPECT_TRUE(sim.isRunning());
}

TEST_F(EncoderSimulatorTest, ProgramClosingItsSideDoesNotStopTheSimulator) {
    // Each round opens and closes the program's side. The next opening is still served, answering
    // NO because nothing was stored under PS_TEXT.
    for (int round = 0; round < 3; ++round) {
        Terminal line(sim.slavePath());
        line.send("PS_TEXT?\r\n");
        EXPECT_EQ(line.receive(), "NO\r\n") << round;
    }
}

TEST(EncoderSimulatorLink, LinkIsMadeAndRemoved) {
    QTemporaryDir dir;
    const QByteArray link = QFile::encodeName(dir.filePath("ttyV0"));
    {
        // start with a path makes a symlink to the slave device, and stop removes it. A second
        // stop leaves the simulator stopped.
        EncoderSimulator sim;
        ASSERT_TRUE(sim.start(link)) << sim.errorString().constData();
        EXPECT_EQ(QFileInfo(dir.filePath("ttyV0")).symLinkTarget(), QFile::decodeName(sim.slavePath()));
        Terminal line(link);
        line.send("X=1\r\n");
        EXPECT_EQ(line.receive(), "OK\r\n");
        sim.stop();
        EXPECT_FALSE(QFileInfo(dir.filePath("ttyV0")).isSymLink());
        sim.stop();
        EXPECT_FALSE(sim.isRunning());
    }
    // A plain file is never replaced by the link.
    QFile plain(dir.filePath("taken"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EncoderSimulator sim;
    // start refuses a path already held by a regular file, sets a reason and stays stopped.
    EXPECT_FALSE(sim.start(QFile::encodeName(dir.filePath("taken"))));
    EXPECT_FALSE(sim.errorString().isEmpty());
    EXPECT_FALSE(sim.isRunning());
}

TEST(EncoderSimulatorTool, PrintsItsDeviceAnswersAndStopsOnTerm) {
    QTemporaryDir dir;
    QProcess tool;
    // The tool prints two lines: first the slave device, then the link path.
    tool.start(QStringLiteral(ONDALINE_ENCODER_SIM), {"--dialect", "plus", "--link", dir.filePath("ttyV1")});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return tool.canReadLine(); }, 10000));
    const QByteArray slave = tool.readLine().trimmed();
    EXPECT_TRUE(slave.startsWith("/dev/pts/")) << slave.constData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tool.canReadLine(); }, 10000));
    EXPECT_EQ(tool.readLine().trimmed(), QFile::encodeName(dir.filePath("ttyV1")));
    {
        Terminal line(QFile::encodeName(dir.filePath("ttyV1")));
        line.send("PS_TEXT=HELLO\r\n");
        EXPECT_EQ(line.receive(), "+\r\n\r\n");
    }
    // terminate sends SIGTERM; the tool then exits with 0 and removes its link.
    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(dir.filePath("ttyV1")).isSymLink());

    QProcess bad;
    // An unknown dialect makes the tool exit with code 2.
    bad.start(QStringLiteral(ONDALINE_ENCODER_SIM), {"--dialect", "klingon"});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 2);
}

} // namespace
