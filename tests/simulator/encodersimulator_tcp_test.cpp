// The encoder simulator's network mode seen from plain TCP sockets, and the --tcp switch of its tool.
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace std::chrono;

// A client of the simulated encoder: what socat or a program speaking TCP would be.
class Peer {
public:
    explicit Peer(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool isConnected() const { return connected_; }
    void send(const QByteArray& bytes) {
        ASSERT_EQ(::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
    }
    // Reads until the line stays silent for silenceMs, or for 5 s at most; stops at the peer's end.
    QByteArray receive(int silenceMs = 300) {
        QByteArray got;
        pollfd p{fd_, POLLIN, 0};
        const auto end = steady_clock::now() + seconds(5);
        while (steady_clock::now() < end && ::poll(&p, 1, silenceMs) > 0) {
            char buffer[4096];
            const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, int(n));
        }
        return got;
    }
    // The simulator closed this connection: the socket reads its end.
    bool endedByTheOtherSide() {
        pollfd p{fd_, POLLIN, 0};
        char byte;
        return ::poll(&p, 1, 10000) > 0 && ::recv(fd_, &byte, 1, 0) == 0;
    }

private:
    int fd_;
    bool connected_ = false;
};

QByteArrayList lines(const EncoderSimulator& sim) {
    QByteArrayList out;
    for (const auto& l : sim.receivedLines())
        out.append(l.text);
    return out;
}

TEST(EncoderSimulatorTcp, APeerTalksToTheEncoderOverTcp) {
    EncoderSimulator sim;
    ASSERT_TRUE(sim.listenTcp("127.0.0.1", 0)) << sim.errorString().constData();
    ASSERT_GT(sim.tcpPort(), 0);
    EXPECT_TRUE(sim.slavePath().isEmpty());
    Peer peer(sim.tcpPort());
    ASSERT_TRUE(peer.isConnected());
    ASSERT_TRUE(testsupport::waitUntil([&] { return sim.hasPeer(); }));
    peer.send("PS_TEXT=NOEL A PARIS\r\nPS_TE");
    peer.send("XT?\r\n");
    EXPECT_EQ(peer.receive(), "OK\r\nNOEL A PARIS\r\n");
    EXPECT_EQ(lines(sim), (QByteArrayList{"PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
}

// socat connects again after a restart: the new peer becomes the line, and a peer that leaves frees it.
TEST(EncoderSimulatorTcp, ANewPeerReplacesTheOldOneAndALeavingPeerFreesTheLine) {
    EncoderSimulator sim;
    ASSERT_TRUE(sim.listenTcp("127.0.0.1", 0));
    Peer first(sim.tcpPort());
    first.send("PS_TEXT=ONE\r\n");
    EXPECT_EQ(first.receive(), "OK\r\n");
    Peer second(sim.tcpPort());
    EXPECT_TRUE(first.endedByTheOtherSide());
    second.send("PS_TEXT?\r\n");
    EXPECT_EQ(second.receive(), "ONE\r\n");
    // A line cut short by the peer leaving is not taken for a command.
    second.send("PS_TEXT=HALF");
    second.close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sim.hasPeer(); }));
    Peer third(sim.tcpPort());
    third.send("PS_TEXT?\r\n");
    EXPECT_EQ(third.receive(), "ONE\r\n");
    EXPECT_EQ(lines(sim), (QByteArrayList{"PS_TEXT=ONE", "PS_TEXT?", "PS_TEXT?"}));
}

// The answer is written after the peer left: the simulator survives it (no SIGPIPE) and serves the next one.
TEST(EncoderSimulatorTcp, APeerLeavingBeforeItsAnswerDoesNotEndTheSimulator) {
    EncoderSimulator sim;
    ASSERT_TRUE(sim.listenTcp("127.0.0.1", 0));
    sim.setReplyDelay(300);
    sim.setBursts(4, 50); // the writes after the first meet a connection the peer has reset
    {
        Peer peer(sim.tcpPort());
        peer.send("PS_TEXT=GONE\r\n");
        ASSERT_TRUE(sim.waitForLines(1, 10000));
    }
    Peer next(sim.tcpPort());
    next.send("PS_TEXT\r\n");
    EXPECT_EQ(next.receive(1000), "PS_TEXT=GONE\r\n");
}

TEST(EncoderSimulatorTcp, RefusedEndpointsFailWithAReason) {
    EncoderSimulator taken;
    ASSERT_TRUE(taken.listenTcp("127.0.0.1", 0));
    EncoderSimulator sim;
    EXPECT_FALSE(sim.listenTcp("127.0.0.1", taken.tcpPort()));
    EXPECT_TRUE(sim.errorString().contains("listen on 127.0.0.1:")) << sim.errorString().constData();
    EXPECT_FALSE(sim.listenTcp("encoder.local", 7000));
    EXPECT_TRUE(sim.errorString().contains("IPv4")) << sim.errorString().constData();
    EXPECT_FALSE(sim.isRunning());
    EXPECT_EQ(sim.tcpPort(), 0);
}

TEST(EncoderSimulatorTool, ListensOnTcpAndPrintsItsEndpoint) {
    QProcess tool;
    tool.start(QStringLiteral(ONDALINE_ENCODER_SIM), {"--tcp", "0", "--dialect", "plus"});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return tool.canReadLine(); }, 10000));
    const QByteArray endpoint = tool.readLine().trimmed();
    ASSERT_TRUE(endpoint.startsWith("127.0.0.1:")) << endpoint.constData();
    {
        Peer peer(quint16(endpoint.sliced(10).toUInt()));
        peer.send("PS_TEXT=HELLO\r\n");
        EXPECT_EQ(peer.receive(), "+\r\n\r\n");
    }
    tool.terminate();
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);

    for (const QStringList& args : {QStringList{"--tcp", "70000"}, QStringList{"--tcp", "x"},
                                    QStringList{"--tcp", "1234", "--link", "/tmp/ttyV9"}}) {
        QProcess bad;
        bad.start(QStringLiteral(ONDALINE_ENCODER_SIM), args);
        ASSERT_TRUE(bad.waitForFinished(10000));
        EXPECT_EQ(bad.exitCode(), 2) << args.join(' ').toStdString();
    }
}

} // namespace
