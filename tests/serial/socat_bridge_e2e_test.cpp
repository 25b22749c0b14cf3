// An encoder on the network, reached as docs/network-encoder.md says: socat bridges its TCP endpoint to a
// pseudo-terminal linked in the machine's /dev, the port list shows the link, and the real program talks to
// the encoder through it from its start on. When the encoder goes away, the bridge ends and takes its link
// with it: the port has lost its device and the program goes on running.

#include "platform/port_list.h"
#include "simulator/encodersimulator.h"
#include "support/files.h"
#include "support/real_program.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int kDeadlineMs = testsupport::RealProgram::kDeadlineMs;

QByteArrayList lines(const EncoderSimulator& sim) {
    QByteArrayList out;
    for (const auto& l : sim.receivedLines())
        out.append(l.text);
    return out;
}

class SocatBridgeE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("socat").isEmpty()) << "socat is missing";
        ASSERT_TRUE(QDir().mkpath(machine.filePath("sys")) && QDir().mkpath(machine.filePath("dev")));
        ASSERT_TRUE(encoder.listenTcp("127.0.0.1", 0)) << encoder.errorString().constData();
        // The bridge of docs/network-encoder.md, with the link in the test's own /dev.
        bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bridge.start("socat", {"pty,link=" + link() + ",rawer", "tcp:127.0.0.1:" + QString::number(encoder.tcpPort())});
        ASSERT_TRUE(bridge.waitForStarted(kDeadlineMs));
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return QFileInfo(link()).isSymLink() && encoder.hasPeer(); }, kDeadlineMs));
    }
    void TearDown() override {
        program.stop();
        if (bridge.state() != QProcess::NotRunning) {
            bridge.terminate();
            bridge.waitForFinished(kDeadlineMs);
        }
    }
    QString link() const { return machine.filePath("dev/ttyNET0"); }

    QTemporaryDir machine;
    EncoderSimulator encoder;
    QProcess bridge;
    testsupport::RealProgram program;
};

TEST_F(SocatBridgeE2eTest, TheProgramTalksToATcpEncoderThroughTheBridgeAndOutlivesIt) {
    const QByteArray dev = QFile::encodeName(machine.filePath("dev"));
    const QByteArray port = QFile::encodeName(link());
    EXPECT_EQ(platform::listSerialPorts(QFile::encodeName(machine.filePath("sys")), dev), QByteArrayList{port});

    const QByteArray titleFile = program.path("Ondaline.txt");
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "No\xC3\xABl \xC3\xA0 Paris\r\n")); // UTF-8, as tools write
    program.store("[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + port + "\r\nEtat=1\r\n");
    program.launch(
        {{"ONDALINE_SYS_TTY_ROOT", machine.filePath("sys")}, {"ONDALINE_DEV_ROOT", machine.filePath("dev")}});

    const QByteArrayList start{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?", "PS_TEXT=NOEL A PARIS", "PS_TEXT?",
                               "PS_TEXT"};
    ASSERT_TRUE(encoder.waitForLines(int(start.size()), kDeadlineMs)) << lines(encoder).join('|').constData();
    EXPECT_EQ(lines(encoder), start);

    encoder.clearReceived();
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "No\xC3\xABl \xC3\xA0 Rouen\r\n"));
    ASSERT_TRUE(encoder.waitForLines(2, kDeadlineMs));
    EXPECT_EQ(lines(encoder), (QByteArrayList{"PS_TEXT=NOEL A ROUEN", "PS_TEXT?"}));

    // The encoder goes away: socat ends and removes its link; the next title finds no device, and the
    // program reports it and keeps running.
    encoder.stop();
    ASSERT_TRUE(bridge.waitForFinished(kDeadlineMs));
    EXPECT_FALSE(QFileInfo(link()).exists() || QFileInfo(link()).isSymLink());
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Fin\r\n"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return program.trace().contains("port error "); }, kDeadlineMs))
        << program.trace().constData();
    EXPECT_TRUE(program.isRunning());
}

} // namespace
