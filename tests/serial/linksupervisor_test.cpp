// The link supervisor alone, without the port page: a real port on an encoder simulator's pseudo-terminal,
// the real send queue and journal. A lost device is journalled once and retried until it is back; an
// encoder that stops answering is noticed, probed, and cleared by its first answer.

#include "core/programstate.h"
#include "serial/exchangejournal.h"
#include "serial/linksupervisor.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

class LinkSupervisorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The port opens a link to the simulator's device, as a machine port that can come back.
        ASSERT_TRUE(sim.start(link())) << sim.errorString().constData();
        port.SetPort(link());
        supervisor.Reconnection.setIntervals(50, 100);
        supervisor.Silence.setProbeInterval(50);
        supervisor.BindJournal(journal);
        QObject::connect(&journal, &ExchangeJournal::Added, [this](const QString& line) { lines << line; });
        QObject::connect(&supervisor, &LinkSupervisor::linkError,
                         [this](const QByteArray& message) { errors << message; });
        QObject::connect(&supervisor, &LinkSupervisor::probeWanted,
                         [this] { queue.AjouterEnvoi("PS_TEXT", AnswerTarget::None); });
        QObject::connect(&supervisor, &LinkSupervisor::titleWanted, [this] { ++titlesWanted; });
        queue.setObserver(&supervisor);
        port.OnAfterOpen = [this] { supervisor.PortOpenedOrClosed(); };
        port.OnAfterClose = [this] { supervisor.PortOpenedOrClosed(); };
        port.Open();
    }
    void TearDown() override { port.OnAfterOpen = port.OnAfterClose = nullptr; }

    QByteArray link() const { return QFile::encodeName(dir.path()) + "/ttyLS0"; }
    void exchange(const QByteArray& command) {
        queue.AjouterEnvoi(command, AnswerTarget::None);
        ASSERT_TRUE(waitUntil([&] { return queue.isEmpty() && !state.ExchangeBusy; }));
    }
    int linesWith(const QString& text) const {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    EncoderSimulator sim;
    TComPort port;
    ProgramState state;
    SendSettings sendSettings{0, 50, false};
    SendQueue queue{port, state, sendSettings};
    ExchangeJournal journal;
    LinkSupervisor supervisor{port, state};
    QStringList lines;
    QByteArrayList errors;
    int titlesWanted = 0;
};

TEST_F(LinkSupervisorTest, ALostDeviceIsJournalledOnceRetriedAndBackAgain) {
    const QByteArray device = port.Port();
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Connect\xE9", false}));
    sim.stop();
    ASSERT_TRUE(waitUntil([&] { return supervisor.Reconnecting(); }, 20000));
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Reconnexion\x85", true}));
    EXPECT_EQ(errors.size(), 1) << "the loss is told once";
    // Several retries fail meanwhile; each distinct failure is told once, not every retry.
    EXPECT_FALSE(waitUntil([&] { return port.Connected(); }, 600));
    EXPECT_EQ(linesWith("Liaison perdue ("), 1);
    EXPECT_LE(linesWith("Nouvel essai sans succ"), 1);
    EXPECT_LE(errors.size(), 2);

    EncoderSimulator back;
    ASSERT_TRUE(back.start(link())) << back.errorString().constData();
    ASSERT_TRUE(waitUntil([&] { return port.Connected() && !supervisor.Reconnecting(); }, 20000));
    EXPECT_EQ(linesWith("Liaison r\u00E9tablie sur " + QString::fromLocal8Bit(device)), 1);
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Connect\xE9", false}));
}

TEST_F(LinkSupervisorTest, TheUsersCloseEndsTheRetriesAndIsJournalled) {
    EXPECT_FALSE(supervisor.StopReconnection()) << "nothing to stop on a healthy link";
    sim.stop();
    ASSERT_TRUE(waitUntil([&] { return supervisor.Reconnecting(); }, 20000));
    EXPECT_TRUE(supervisor.StopReconnection());
    EXPECT_FALSE(supervisor.Reconnecting());
    EXPECT_EQ(linesWith("Reconnexion abandonn\u00E9e"), 1);
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Arr\xEAt\xE9", false}));
}

TEST_F(LinkSupervisorTest, SilenceIsNoticedProbedAndClearedByTheFirstAnswer) {
    sim.setDialect(EncoderSimulator::Dialect::Silent);
    for (const char* command : {"A", "B", "C"})
        exchange(command);
    EXPECT_TRUE(supervisor.Silence.Silent());
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Connect\xE9 \x96 sans r\xE9ponse", true}));
    EXPECT_EQ(linesWith("Encodeur sans r\u00E9ponse : 3"), 1);
    EXPECT_EQ(titlesWanted, 0);

    sim.clearReceived();
    sim.setDialect(EncoderSimulator::Dialect::OkNo);
    // Nothing else is queued: only the probe can bring the answer that ends the silence.
    ASSERT_TRUE(waitUntil([&] { return !supervisor.Silence.Silent(); }));
    EXPECT_EQ(sim.receivedLines().first().text, "PS_TEXT");
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Connect\xE9", false}));
    EXPECT_EQ(linesWith("L'encodeur r\u00E9pond de nouveau"), 1);
    EXPECT_TRUE(waitUntil([&] { return titlesWanted == 1; }));
}

TEST_F(LinkSupervisorTest, OpeningAndClosingAreJournalledAndStartTheSilenceCountAgain) {
    sim.setDialect(EncoderSimulator::Dialect::Silent);
    exchange("A");
    exchange("B");
    EXPECT_EQ(supervisor.Silence.Unanswered(), 2);
    port.Close();
    EXPECT_EQ(supervisor.Silence.Unanswered(), 0);
    EXPECT_EQ(linesWith("Port ferm\u00E9 : " + QString::fromLocal8Bit(port.Port())), 1);
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Arr\xEAt\xE9", false}));
}

// A port left open at the last run whose device is not there at the start is not given up: it is waited
// for as a lost link is, told with the same journal lines and status, and opens as soon as it appears.
TEST_F(LinkSupervisorTest, AStoredPortAbsentAtTheStartIsWaitedForAsALostOneAndOpensWhenItAppears) {
    port.Close();
    sim.stop();
    lines.clear();
    supervisor.OpenStoredPort();
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(supervisor.Reconnecting());
    EXPECT_EQ(supervisor.Reconnection.LostPort(), link());
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Reconnexion\x85", true}));
    EXPECT_EQ(
        linesWith("Liaison perdue (Impossible d'ouvrir le port COM (Error: 2)) : nouvel essai toutes les 2 s sur " +
                  QString::fromLocal8Bit(link())),
        1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("P\xE9riph\xE9rique absent \x96 ")) << errors.first().constData();

    EncoderSimulator late;
    ASSERT_TRUE(late.start(link())) << late.errorString().constData();
    ASSERT_TRUE(waitUntil([&] { return port.Connected() && !supervisor.Reconnecting(); }, 20000));
    EXPECT_EQ(port.Port(), link()) << "the stored port, not another";
    EXPECT_EQ(linesWith("Liaison r\u00E9tablie sur " + QString::fromLocal8Bit(link())), 1);
    EXPECT_EQ(supervisor.Status(), (LinkStatus{"Connect\xE9", false}));
}

TEST_F(LinkSupervisorTest, APortThatAppearsIsTriedAtOnceWhenTheMachinesPortsChange) {
    supervisor.Reconnection.setIntervals(50, 60 * 60 * 1000); // no retry of its own within the test
    port.Close();
    sim.stop();
    supervisor.OpenStoredPort();
    ASSERT_TRUE(supervisor.Reconnecting());
    EncoderSimulator late;
    ASSERT_TRUE(late.start(link())) << late.errorString().constData();
    EXPECT_FALSE(port.Connected());
    supervisor.PortsChanged();
    EXPECT_TRUE(port.Connected());
    EXPECT_FALSE(supervisor.Reconnecting());

    supervisor.PortsChanged(); // nothing to retry: the open port is left alone
    EXPECT_TRUE(port.Connected());
}

TEST_F(LinkSupervisorTest, AStoredPortThatOpensAtOnceStartsNoRetry) {
    port.Close();
    lines.clear();
    supervisor.OpenStoredPort();
    EXPECT_TRUE(port.Connected());
    EXPECT_FALSE(supervisor.Reconnecting());
    EXPECT_EQ(linesWith("Liaison perdue"), 0);
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
