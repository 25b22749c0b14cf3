// A lost device on the port page: noticed on an idle line, retried until it is back (through flaps and
// through things that are no serial device), and ended at once by the user's close or another port.

#include "core/settings_table.h"
#include "pageparametragestate_fixture.h"
#include "serial/exchangejournal.h"
#include "support/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace {

using testsupport::PageParametrageStateTest;
using testsupport::waitUntil;

class ReconnectionTest : public PageParametrageStateTest {
protected:
    void SetUp() override {
        PageParametrageStateTest::SetUp();
        supervisor->Reconnection.setIntervals(50, 100);
        restoreAndOpen();
    }
    // The device goes away while nothing is being sent.
    void lose(EncoderSimulator& sim) {
        sim.stop();
        ASSERT_TRUE(waitUntil([&] { return supervisor->Reconnection.Active(); }, 20000));
    }
    bool reopened() {
        return waitUntil([&] { return port.Connected() && !supervisor->Reconnection.Active(); }, 20000);
    }
};

TEST_F(ReconnectionTest, AnIdleLineThatHangsUpIsRetriedAndTheUsersCloseEndsTheRetries) {
    log.clear();
    lose(*enc0);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(page->Com_Etat, "Reconnexion\x85");
    EXPECT_TRUE(page->Com_Etat_Alert);
    // The cause in words first, then the error with its number.
    EXPECT_EQ(page->Com_Erreur, "Erreur d'entr\xE9"
                                "e-sortie : le p\xE9riph\xE9rique a \xE9t\xE9 d\xE9"
                                "branch\xE9 ou \xE9teint \x96 " +
                                    EComPort(CE_WaitFailed, EIO).Message());
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    EXPECT_TRUE(errors.isEmpty()); // nothing reached the application-wide handler: no box, no stop

    page->Com_LedClick();
    EXPECT_FALSE(supervisor->Reconnection.Active());
    EXPECT_EQ(page->Com_Etat, "Arr\xEAt\xE9");
    EXPECT_FALSE(page->Com_Etat_Alert);
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    // The device comes back: nothing opens it any more.
    EncoderSimulator& back = machine.addEncoder("ttyV0");
    EXPECT_FALSE(waitUntil([&] { return port.Connected(); }, 1000));
    EXPECT_TRUE(back.receivedLines().isEmpty());
}

TEST_F(ReconnectionTest, AFlappingDeviceIsFollowedEveryTimeWithoutGrowth) {
    EncoderSimulator* sim = enc0;
    lose(*sim);
    sim = &machine.addEncoder("ttyV0");
    ASSERT_TRUE(reopened());
    const int descriptors = testsupport::descriptorCount();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        lose(*sim);
        sim = &machine.addEncoder("ttyV0");
        ASSERT_TRUE(reopened());
        ASSERT_TRUE(waitUntil([&] { return !sim->receivedLines().isEmpty(); }, 20000)); // the after-open query
        EXPECT_EQ(sim->receivedLines().first().text, "PS_TEXT");
    }
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    // Each simulator holds three descriptors of its own; the retired ones are closed.
    EXPECT_EQ(testsupport::descriptorCount(), descriptors);
}

TEST_F(ReconnectionTest, SomethingElseUnderTheSameNameIsAnErrorAndTheRetriesGoOn) {
    const QByteArray name = machine.path("ttyV0");
    lose(*enc0);
    struct Imposter {
        const char* what;
        std::function<bool()> make;
        std::function<void()> remove;
    };
    const Imposter imposters[] = {
        {"plain file",
         [&] {
             QFile f(QFile::decodeName(name));
             return f.open(QIODevice::WriteOnly);
         },
         [&] { QFile::remove(QFile::decodeName(name)); }},
        {"folder", [&] { return QDir().mkdir(QFile::decodeName(name)); },
         [&] { QDir().rmdir(QFile::decodeName(name)); }},
    };
    for (const Imposter& imposter : imposters) {
        SCOPED_TRACE(imposter.what);
        ASSERT_TRUE(imposter.make());
        const QByteArray before = page->Com_Erreur;
        EXPECT_TRUE(waitUntil([&] { return page->Com_Erreur != before; }, 20000));
        EXPECT_FALSE(port.Connected());
        EXPECT_TRUE(supervisor->Reconnection.Active());
        imposter.remove();
    }
    machine.addEncoder("ttyV0");
    EXPECT_TRUE(reopened());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReconnectionTest, ChoosingAnotherPortEndsTheRetriesAndOpensIt) {
    lose(*enc0);
    page->Com_Port.Choose(1); // ttyV1
    EXPECT_FALSE(supervisor->Reconnection.Active());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), machine.path("ttyV1"));
    EXPECT_EQ(ini.ReadString(settings::PortName.section(), settings::PortName.key()), machine.path("ttyV1"));
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    EXPECT_TRUE(waitUntil([&] { return !enc1->receivedLines().isEmpty(); }, 20000));
}

// A retry that keeps failing the same way is journalled once, not every period: a port lost for a night
// would otherwise fill the journal with the same line.
class ReconnectionJournalTest : public ReconnectionTest {
protected:
    void SetUp() override {
        ReconnectionTest::SetUp();
        supervisor->BindJournal(journal);
    }
    ExchangeJournal journal; // outlives the page, which the base's TearDown ends
};

TEST_F(ReconnectionJournalTest, AFailureRepeatedByEveryRetryIsJournalledOnce) {
    int attempts = 0;
    QObject::connect(&supervisor->Reconnection, &PortReconnector::retryFailed, [&] { ++attempts; });
    lose(*enc0);
    ASSERT_TRUE(waitUntil([&] { return attempts >= 5; }, 20000));
    const auto failures = std::count_if(journal.Latest().begin(), journal.Latest().end(),
                                        [](const QString& line) { return line.contains("Nouvel essai sans succ"); });
    EXPECT_EQ(failures, 1) << journal.Latest().join('\n').toStdString();
    EXPECT_FALSE(page->Com_Erreur.isEmpty());
}

// The program's own periods, not the tests' shortened ones: a lost port is tried again every 2 s (the
// journal says so), and the loss of an idle line is noticed by the watch of every second.
class RealPeriodsTest : public PageParametrageStateTest {
protected:
    void SetUp() override {
        PageParametrageStateTest::SetUp();
        restoreAndOpen();
        supervisor->BindJournal(journal);
    }
    ExchangeJournal journal; // outlives the page, which the base's TearDown ends
};

TEST_F(RealPeriodsTest, ALostPortIsTriedAgainEveryTwoSeconds) {
    EXPECT_EQ(PortReconnector::RetryIntervalMs, 2000);
    EXPECT_EQ(PortReconnector::WatchIntervalMs, 1000);
    QElapsedTimer clock;
    std::vector<qint64> attempts;
    QObject::connect(&supervisor->Reconnection, &PortReconnector::retryFailed,
                     [&] { attempts.push_back(clock.elapsed()); });
    clock.start();
    enc0->stop();
    ASSERT_TRUE(waitUntil([&] { return supervisor->Reconnection.Active(); }, 20000));
    const qint64 lost = clock.elapsed();
    // The idle watch runs every second: the loss is seen long before a retry period could pass twice.
    EXPECT_LT(lost, 3000);
    ASSERT_TRUE(waitUntil([&] { return attempts.size() >= 3; }, 30000));
    // Timers may fire a little early (coarse timers: 5 %) and late under load, never at another period.
    qint64 previous = lost;
    for (const qint64 at : attempts) {
        EXPECT_GE(at - previous, 1850) << "attempt at " << at << " ms";
        EXPECT_LE(at - previous, 3900) << "attempt at " << at << " ms";
        previous = at;
    }
    EXPECT_TRUE(journal.Latest().join('\n').contains("nouvel essai toutes les 2 s"));
    supervisor->Reconnection.Stop();
}

} // namespace
