// The real program follows the title of a mount on a real Icecast server, started by the test, whose title
// the test changes through the server's admin interface; the server stops and starts again.

#include "support/icecast_server.h"
#include "support/machine_ports.h"
#include "support/real_program.h"

#include <QFileInfo>

#include <chrono>

namespace {

using testsupport::RealProgram;
using testsupport::waitUntil;
using Clock = std::chrono::steady_clock;

constexpr int kIntervalMs = 1000;
// How late after a poll's interval a change may reach the encoder: 100 ms; a sanitized build runs every
// step several times slower, so it is given 500 ms.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlackMs = 500;
#else
constexpr int kSlackMs = 100;
#endif

int titleCommands(const EncoderSimulator& encoder) {
    int count = 0;
    for (const auto& line : encoder.receivedLines())
        count += line.text.startsWith("PS_TEXT=");
    return count;
}

// When the encoder received "PS_TEXT=" + title, if it did.
std::optional<Clock::time_point> receivedAt(const EncoderSimulator& encoder, const QByteArray& title) {
    for (const auto& line : encoder.receivedLines())
        if (line.text == "PS_TEXT=" + title) return line.at;
    return std::nullopt;
}

TEST(IcecastE2eTest, EachTitleChangeReachesTheEncoderWithinAPollAndTheServerMayRestart) {
    testsupport::IcecastServer icecast;
    if (!icecast.available()) GTEST_SKIP() << icecast.why().toStdString();
    ASSERT_TRUE(icecast.start()) << icecast.output().constData();
    ASSERT_TRUE(icecast.startSource("/live")) << icecast.output().constData();
    ASSERT_TRUE(icecast.setTitle("/live", "First song"));

    RealProgram program;
    testsupport::MachinePorts machine;
    EncoderSimulator& encoder = machine.addEncoder("ttyV0");
    program.store("[Titrage]\r\nSource=" + icecast.address() +
                  "\r\nPoint de montage=/live\r\nIntervalle=1\r\nMajuscules=0\r\nAccents=0\r\nNettoyer=0\r\n"
                  "Tronquer=0\r\n[COM]\r\nPort=" +
                  machine.path("ttyV0") + "\r\nEtat=1\r\n");
    program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                    {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
    ASSERT_TRUE(waitUntil([&] { return receivedAt(encoder, "First song").has_value(); }, RealProgram::kDeadlineMs));

    const QString titles[] = {"Second song", QString::fromUtf8("No\xC3\xABl \xC3\xA0 Paris"), "Third & last"};
    const QByteArray sent[] = {"Second song", "No\xEBl \xE0 Paris", "Third & last"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(icecast.setTitle("/live", titles[i])) << icecast.output().constData();
        const Clock::time_point changed = Clock::now();
        ASSERT_TRUE(waitUntil([&] { return receivedAt(encoder, sent[i]).has_value(); }, RealProgram::kDeadlineMs))
            << sent[i].constData() << "\n"
            << icecast.get("/status-json.xsl").constData() << icecast.output().constData();
        const auto latency =
            std::chrono::duration_cast<std::chrono::milliseconds>(*receivedAt(encoder, sent[i]) - changed);
        EXPECT_LE(latency.count(), kIntervalMs + kSlackMs) << sent[i].constData();
    }

    // The server goes away: the program keeps its last title and sends nothing; it comes back with a new one.
    icecast.stopSource();
    icecast.stop();
    const int before = titleCommands(encoder);
    const QString journal = QFileInfo(QFile::decodeName(program.settingsPath())).dir().filePath("journal.txt");
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile f(journal);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("Serveur injoignable");
        },
        RealProgram::kDeadlineMs));
    EXPECT_EQ(titleCommands(encoder), before) << "the last title is kept, nothing is sent";
    ASSERT_TRUE(icecast.start()) << icecast.output().constData();
    ASSERT_TRUE(icecast.startSource("/live")) << icecast.output().constData();
    ASSERT_TRUE(icecast.setTitle("/live", "After the restart"));
    EXPECT_TRUE(
        waitUntil([&] { return receivedAt(encoder, "After the restart").has_value(); }, RealProgram::kDeadlineMs));
    EXPECT_TRUE(program.isRunning());
}

} // namespace
