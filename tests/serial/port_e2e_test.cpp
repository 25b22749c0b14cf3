// The real program against an encoder simulator run here: the program lists the simulator as a machine port
// (ONDALINE_DEV_ROOT points at a folder holding a link to it), restores a configuration that names that port
// with the port left open, and talks to it from its start on. A restart opens the port again.

#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace {

constexpr int deadlineMs = 20000;
const QByteArray general = settings::General;

QByteArrayList lines(const EncoderSimulator& sim) {
    QByteArrayList out;
    for (const auto& l : sim.receivedLines())
        out.append(l.text);
    return out;
}

class PortE2eTest : public testing::Test {
protected:
    void SetUp() override { enc = &machine.addEncoder("ttyV0"); }

    void store(const QByteArray& content) { program.store(content); }
    QByteArray trace() const { return program.trace(); }
    void launch() {
        program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                        {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
    }
    // The program dies as a lost session would end it: nothing more is written or sent after this.
    void stop() { program.stop(); }
    bool received(int count) {
        return testsupport::waitUntil([&] { return enc->receivedLines().size() >= count; }, deadlineMs);
    }

    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    testsupport::RealProgram program; // stopped before the simulator goes
    const QByteArray settingsPath = program.settingsPath();
    QProcess& process = program.process();
};

TEST_F(PortE2eTest, TheProgramOpensTheStoredPortTalksToTheEncoderAndOpensItAgainAfterARestart) {
    const QByteArray titleFile = program.path("Ondaline.txt");
    QFile title(QFile::decodeName(titleFile));
    ASSERT_TRUE(title.open(QIODevice::WriteOnly));
    title.write("Noel a Paris\r\n");
    title.close();
    store("[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + machine.path("ttyV0") +
          "\r\nVitesse=38400\r\nEtat=1\r\n");

    launch();
    // Opening (step 13) queries the encoder's status, then sends the title and its read-back; the
    // response-wait switch (step 16) sends them again and queries the status.
    const QByteArrayList start{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?", "PS_TEXT=NOEL A PARIS", "PS_TEXT?",
                               "PS_TEXT"};
    ASSERT_TRUE(received(start.size()));
    EXPECT_EQ(enc->lineSettings().baudRate, 38400);
    EXPECT_EQ(lines(*enc), start);

    // The host writes a new title of the same length: it reaches the encoder, then its read-back.
    enc->clearReceived();
    ASSERT_TRUE(title.open(QIODevice::WriteOnly | QIODevice::Truncate));
    title.write("Noel a Rouen\r\n");
    title.close();
    ASSERT_TRUE(received(2));
    stop();
    EXPECT_EQ(lines(*enc), (QByteArrayList{"PS_TEXT=NOEL A ROUEN", "PS_TEXT?"}));
    const IniFile ini(settingsPath);
    EXPECT_EQ(ini.ReadString(settings::Com, settings::PortName.key()), machine.path("ttyV0"));
    EXPECT_EQ(ini.ReadString(settings::Com, settings::BaudRate.key()), "38400");
    EXPECT_EQ(ini.ReadString(settings::Com, settings::PortOpen.key()), "1");
    EXPECT_EQ(ini.ReadString(settings::Com, settings::ResponseTimeout.key()), "100");

    enc->clearReceived();
    launch();
    ASSERT_TRUE(received(6));
    stop();
    EXPECT_EQ(lines(*enc), (QByteArrayList{"PS_TEXT", "PS_TEXT=NOEL A ROUEN", "PS_TEXT?", "PS_TEXT=NOEL A ROUEN",
                                           "PS_TEXT?", "PS_TEXT"}));
}

// The stored port is the user's choice: a device absent at the start (an adapter plugged in late, a bridge
// started after the program) is waited for, never replaced by the first listed port, and gets the opening's
// commands and the title on air as soon as it appears.
TEST_F(PortE2eTest, AStoredOpenPortCreatedAfterTheStartGetsTheStartSequenceAndTheTitleAndStaysStored) {
    ASSERT_FALSE(QStandardPaths::findExecutable("socat").isEmpty()) << "socat is missing";
    const QByteArray late = machine.path("ttyLATE");
    const QByteArray titleFile = program.path("Ondaline.txt");
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Noel a Paris\r\n"));
    store("[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + late + "\r\nEtat=1\r\n");
    launch(); // returns once the start sequence is done
    EXPECT_TRUE(enc->receivedLines().isEmpty()) << "nothing went to the port listed first";

    EncoderSimulator encoder;
    ASSERT_TRUE(encoder.listenTcp("127.0.0.1", 0)) << encoder.errorString().constData();
    QProcess bridge;
    bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bridge.start("socat", {"pty,link=" + QFile::decodeName(late) + ",rawer",
                           "tcp:127.0.0.1:" + QString::number(encoder.tcpPort())});
    ASSERT_TRUE(bridge.waitForStarted(deadlineMs));
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFileInfo(QFile::decodeName(late)).isSymLink(); }, deadlineMs));
    QElapsedTimer sinceItAppeared;
    sinceItAppeared.start();

    const QByteArrayList opening{"PS_TEXT", "PS_TEXT=NOEL A PARIS", "PS_TEXT?"};
    ASSERT_TRUE(encoder.waitForLines(int(opening.size()), deadlineMs)) << trace().constData();
    const qint64 elapsed = sinceItAppeared.elapsed();
    EXPECT_EQ(lines(encoder).mid(0, opening.size()), opening);
    EXPECT_LE(elapsed, 3000) << "the port is opened when it appears, not at some later check";
    const IniFile ini(settingsPath);
    EXPECT_EQ(ini.ReadString(settings::Com, settings::PortName.key()), late);
    EXPECT_EQ(ini.ReadString(settings::Com, settings::PortOpen.key()), "1");
    EXPECT_TRUE(enc->receivedLines().isEmpty());

    program.stop();
    bridge.terminate();
    bridge.waitForFinished(deadlineMs);
}

TEST_F(PortE2eTest, APortCreatedAfterTheStartIsInTheList) {
    launch();
    machine.addEncoder("ttyV9");
    EXPECT_TRUE(testsupport::waitUntil([&] { return trace().contains(machine.path("ttyV9")); }, deadlineMs))
        << trace().constData();
    EXPECT_TRUE(trace().contains("port list " + machine.path("ttyV0") + "|"));
}

// Asked to end by a signal (a service stop, kill, a logout under Wayland, Ctrl+C), the program takes the
// end-of-session path: it saves its pages, keeps the port state as the user left it and exits with status 0;
// the next start opens the port again.
TEST_F(PortE2eTest, EachEndSignalSavesThePagesKeepsThePortStateAndExitsWithStatusZero) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QFile::remove(QFile::decodeName(settingsPath));
        {
            IniFile ini(settingsPath);
            ini.WriteString(settings::Com, settings::PortName.key(), machine.path("ttyV0"));
            ini.WriteString(settings::Com, settings::PortOpen.key(), "1");
            ini.WriteString(general, settings::InnerPage.key(), "3");
        }
        enc->clearReceived();
        launch();
        // Opening the stored port queries the encoder's status first.
        ASSERT_TRUE(received(1));
        EXPECT_EQ(enc->receivedLines().front().text, "PS_TEXT");
        // The window writes its geometry once shown; that write rewrites the whole file, so it must be done
        // before the page key is taken out, or it would put the key back.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !IniFile(settingsPath).ReadString(general, settings::WindowWidth.key()).isEmpty(); },
            deadlineMs));
        // The pages are saved only by the way out: take them out of the file first.
        IniFile(settingsPath).DeleteKey(general, settings::InnerPage.key());
        ASSERT_EQ(IniFile(settingsPath).ReadString(general, settings::InnerPage.key()), "");

        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(deadlineMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(trace().contains("end signal\n"));
        const IniFile ini(settingsPath);
        EXPECT_EQ(ini.ReadString(general, settings::InnerPage.key()), "3");
        EXPECT_EQ(ini.ReadString(settings::Com, settings::PortOpen.key()), "1");
    }
    // The port left open by the user opens again at the next start.
    enc->clearReceived();
    launch();
    ASSERT_TRUE(received(1));
    EXPECT_EQ(enc->receivedLines().front().text, "PS_TEXT");
}

} // namespace
