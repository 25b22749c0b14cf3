/*
 * Tests SendQueue against an encoder simulator on a pseudo-terminal. AjouterEnvoi queues each
 * command with a due time, taken from the delay in the settings and the queue's clock, and a timer
 * sends the commands in order through the port. Each answer goes to an AnswerSink by the rule of
 * its target. RecordingSink stands in for the window and records every answer, noting whether it
 * went to a label or an edit box. Failed exchanges go to the application-wide error handler, which
 * the fixture points at a list. A closed port, a sealed queue and the response wait being off each
 * make commands disappear in their own way.
 */
#include "core/apperror.h"
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/sendqueue.h"
#include "support/settable_clock.h"
#include "support/simulated_port.h"
#include "support/wait.h"

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono;
using testsupport::DeviceOp;

// One recorded display: the control, the text as it reached it, and whether it went through
// showInLabel (true) or showInEditBox (false). The defaulted equality lets a whole vector be
// compared at once.
struct Shown {
    AnswerTarget target;
    QByteArray text;
    bool label;
    bool operator==(const Shown&) const = default;
};

class RecordingSink : public AnswerSink {
public:
    void showInLabel(AnswerTarget label, const QByteArray& caption) override {
        shown.push_back({label, caption, true});
    }
    void showInEditBox(AnswerTarget box, const QByteArray& text) override { shown.push_back({box, text, false}); }
    std::vector<Shown> shown;
};

class SendQueueTest : public testsupport::SimulatedPort {
protected:
    void SetUp() override {
        SimulatedPort::SetUp();
        port.Open();
        // Exchange failures are caught here instead of reaching a message box, so a test can count
        // them and compare their text.
        setApplicationErrorHandler([this](const AppError& e) { errors.append(e.Message()); });
    }
    // Clears the handler, because the lambda captures this fixture and would point at a destroyed
    // list once the test ends.
    void TearDown() override { setApplicationErrorHandler({}); }
    // The system clock is the default; DueTimesAndWaitsComeFromTheQueuesClock passes a
    // SettableClock, so that due times can be read and moved by hand.
    std::unique_ptr<SendQueue> makeQueue(const MonotonicClock& clock = systemMonotonicClock()) {
        return std::make_unique<SendQueue>(port, state, settings, &sink, clock);
    }
    // isEmpty turns true once the last entry has been taken, which can be before the simulator has
    // read the line. That is why the tests still wait for the lines afterwards.
    bool drained(const SendQueue& q, int timeoutMs = 10000) {
        return testsupport::waitUntil([&] { return q.isEmpty(); }, timeoutMs);
    }

    ProgramState state;
    SendSettings settings{0, 50, false};
    RecordingSink sink;
    QByteArrayList errors;
};

// deliver is static and is called with no queue. A label doubles each '&' so it shows as written,
// an edit box gets the text as is, the text stops at the first NUL byte, and a target of None
// shows nothing.
TEST(SendQueueDeliver, AnswersAreShownByTheRuleOfTheirControl) {
    struct Row {
        AnswerTarget target;
        QByteArray answer;
        std::vector<Shown> expected;
    };
    const Row rows[] = {
        {AnswerTarget::Com_PS, "ROCK & ROLL", {{AnswerTarget::Com_PS, "ROCK && ROLL", true}}},
        {AnswerTarget::Com_Text, "A&B", {{AnswerTarget::Com_Text, "A&&B", true}}},
        {AnswerTarget::Reponse, "A&B", {{AnswerTarget::Reponse, "A&B", false}}},
        {AnswerTarget::Reponse, QByteArray("AB\0CD", 5), {{AnswerTarget::Reponse, "AB", false}}},
        {AnswerTarget::Com_PS, QByteArray("&\0&", 3), {{AnswerTarget::Com_PS, "&&", true}}},
        {AnswerTarget::Com_PS, "", {{AnswerTarget::Com_PS, "", true}}},
        {AnswerTarget::None, "OK", {}},
    };
    // A fresh sink for each row, so one row's records cannot leak into the next row's comparison.
    for (const Row& r : rows) {
        RecordingSink sink;
        SendQueue::deliver(sink, r.target, r.answer);
        EXPECT_EQ(sink.shown, r.expected) << r.answer.constData();
    }
}

TEST_F(SendQueueTest, CommandsQueuedTogetherWaitTheDelayThenGoBackToBack) {
    // A long delay, so that a gap far above an exchange's own time still tells "back to back" from "the
    // delay again" on a loaded machine.
    settings.delayMs = 2500;
    auto queue = makeQueue();
    // Taken before the first AjouterEnvoi, so the 2495 ms bound below is measured from no later
    // than the moment the command was queued.
    const auto queuedAt = steady_clock::now();
    queue->AjouterEnvoi("PS_TEXT=ONE", AnswerTarget::None);
    queue->AjouterEnvoi("PS_TEXT=TWO", AnswerTarget::None);
    queue->AjouterEnvoi("PS_TEXT?", AnswerTarget::Com_PS);
    EXPECT_TRUE(sim.receivedLines().isEmpty()) << "nothing is sent inside AjouterEnvoi";
    EXPECT_TRUE(queue->timer().isActive());
    ASSERT_TRUE(drained(*queue));
    ASSERT_TRUE(sim.waitForLines(3, 10000));
    const auto lines = sim.receivedLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, "PS_TEXT=ONE");
    EXPECT_EQ(lines[1].text, "PS_TEXT=TWO");
    EXPECT_EQ(lines[2].text, "PS_TEXT?");
    // 2495 rather than 2500 leaves room for rounding between steady_clock and the queue's clock.
    EXPECT_GE(duration_cast<milliseconds>(lines[0].at - queuedAt).count(), 2495);
    // All three were queued within microseconds and so share one due time. Once the first leaves,
    // the other two are already due, and each gap is only the length of one exchange, far under
    // the delay.
    for (int i = 1; i < 3; ++i)
        EXPECT_LT(duration_cast<milliseconds>(lines[i].at - lines[i - 1].at).count(), 2000)
            << "the delay runs from queuing, not from the previous exchange";
    // Only the query has a target. Its answer is the text that the second command set just before
    // it, which proves the order in which the device received them.
    EXPECT_EQ(sink.shown, (std::vector<Shown>{{AnswerTarget::Com_PS, "TWO", true}}));
    EXPECT_FALSE(queue->timer().isActive());
}

TEST_F(SendQueueTest, ALaterCommandNeverOvertakesTheHead) {
    // The delay is read when each command is queued: FIRST becomes due after 1000 ms and SECOND,
    // queued with 0, at once.
    settings.delayMs = 1000;
    auto queue = makeQueue();
    const auto queuedAt = steady_clock::now();
    queue->AjouterEnvoi("FIRST=1", AnswerTarget::None);
    settings.delayMs = 0;
    queue->AjouterEnvoi("SECOND=2", AnswerTarget::None);
    ASSERT_TRUE(drained(*queue));
    ASSERT_TRUE(sim.waitForLines(2, 10000));
    const auto lines = sim.receivedLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, "FIRST=1");
    EXPECT_EQ(lines[1].text, "SECOND=2");
    // SECOND was due at once but still comes out after FIRST, so it waited at least FIRST's 1000
    // ms, minus 5 ms for clock rounding.
    EXPECT_GE(duration_cast<milliseconds>(lines[1].at - queuedAt).count(), 995);
}

TEST_F(SendQueueTest, DueCommandsAreDroppedSilentlyWhileThePortIsClosed) {
    auto queue = makeQueue();
    // The port is closed before anything is queued, so every command becomes due while there is no
    // device to send it to.
    port.Close();
    queue->AjouterEnvoi("PS_TEXT=LOST", AnswerTarget::None);
    queue->AjouterEnvoi("PS_TEXT?", AnswerTarget::Com_PS);
    ASSERT_TRUE(drained(*queue));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(errors.isEmpty());
    port.Open();
    // Queued only after the reopening. The single line the simulator receives shows that the two
    // earlier commands were discarded rather than kept back.
    queue->AjouterEnvoi("PS_TEXT?", AnswerTarget::Reponse);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sink.shown.empty(); }));
    EXPECT_EQ(sink.shown, (std::vector<Shown>{{AnswerTarget::Reponse, "NO", false}}));
    ASSERT_EQ(sim.receivedLines().size(), 1);
}

TEST_F(SendQueueTest, WithTheResponseWaitOffAnswersAreDropped) {
    settings.responseWaitOff = true;
    auto queue = makeQueue();
    queue->AjouterEnvoi("PS_TEXT?", AnswerTarget::Com_PS);
    // The target is rewritten to None at queuing time, not at delivery, which is why the entry can
    // be inspected before any exchange runs.
    EXPECT_EQ(queue->entries().first().Destination, AnswerTarget::None);
    ASSERT_TRUE(drained(*queue));
    EXPECT_TRUE(sim.waitForLines(1, 5000)) << "the command is still exchanged";
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SendQueueTest, NothingIsQueuedDuringAnUninstall) {
    auto queue = makeQueue();
    queue->Seal(); // what a confirmed uninstall does to the window's queue
    queue->AjouterEnvoi("PS_TEXT=X", AnswerTarget::None);
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_FALSE(queue->timer().isActive());
}

TEST_F(SendQueueTest, AFailedExchangeIsReportedDroppedAndTheQueueGoesOn) {
    auto queue = makeQueue();
    // Every write reports EIO until the map is cleared. The failure number appears in the message,
    // so EIO shows as 5.
    failures[DeviceOp::Write] = EIO;
    queue->AjouterEnvoi("PS_TEXT=FAILS", AnswerTarget::Com_PS);
    queue->AjouterEnvoi("PS_TEXT=ALSO FAILS", AnswerTarget::None);
    // One report per failed command: the first failure does not stop the queue, and both commands
    // are tried and dropped.
    ASSERT_TRUE(testsupport::waitUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[0], "Echec de la fonction WriteFile (Error: 5)");
    failures.clear();
    ASSERT_TRUE(drained(*queue));
    queue->AjouterEnvoi("PS_TEXT=WORKS", AnswerTarget::Com_PS);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sink.shown.empty(); }));
    EXPECT_EQ(sink.shown, (std::vector<Shown>{{AnswerTarget::Com_PS, "OK", true}}));
    ASSERT_EQ(sim.receivedLines().size(), 1);
    EXPECT_EQ(sim.receivedLines()[0].text, "PS_TEXT=WORKS");
    // The busy flag is reset after both failures and after the exchange that worked, so a failure
    // cannot leave the state stuck.
    EXPECT_FALSE(state.ExchangeBusy);
}

TEST_F(SendQueueTest, DueTimesAndWaitsComeFromTheQueuesClock) {
    testsupport::SettableClock clock;
    // A large starting value, so that the due times written below clearly come from this clock and
    // not from a system clock.
    clock.set(5'000'000);
    class AdvancingSink : public AnswerSink {
    public:
        testsupport::SettableClock* clock = nullptr;
        // Showing FIRST's answer moves the queue's clock 60,000 on, which is exactly SECOND's
        // delay. SECOND is then due, although barely any real time has passed.
        void showInLabel(AnswerTarget, const QByteArray&) override { clock->advance(60'000); }
        void showInEditBox(AnswerTarget, const QByteArray&) override {}
    } advancing;
    advancing.clock = &clock;
    SendQueue queue(port, state, settings, &advancing, clock);

    queue.AjouterEnvoi("FIRST=1", AnswerTarget::Com_PS); // due at once
    settings.delayMs = 60'000;
    queue.AjouterEnvoi("SECOND=2", AnswerTarget::None); // due a minute later by the queue's clock
    // Due time is the clock at queuing plus the delay: 5,000,000 + 0 for FIRST, and 5,000,000 +
    // 60,000 for SECOND.
    EXPECT_EQ(queue.entries()[0].Echeance, 5'000'000);
    EXPECT_EQ(queue.entries()[1].Echeance, 5'060'000);
    // Answering the first moves the clock a minute on: the second is due then and leaves at once, which
    // it would not if the queue measured time with any other clock.
    ASSERT_TRUE(drained(queue));
    ASSERT_TRUE(sim.waitForLines(2, 5000));
    EXPECT_EQ(sim.receivedLines()[1].text, "SECOND=2");
}

TEST_F(SendQueueTest, ACommandQueuedWithinAnAnswerIsSentAfterIt) {
    class ChainingSink : public AnswerSink {
    public:
        SendQueue* queue = nullptr;
        QByteArrayList seen;
        void showInLabel(AnswerTarget, const QByteArray& caption) override {
            seen.append(caption);
            // Queues from inside deliver, while the first exchange is still being handled. The
            // queue must accept this re-entry and send the new command afterwards.
            if (seen.size() == 1) queue->AjouterEnvoi("PS_TEXT?", AnswerTarget::Com_PS);
        }
        void showInEditBox(AnswerTarget, const QByteArray&) override {}
    } chaining;
    SendQueue queue(port, state, settings, &chaining);
    chaining.queue = &queue;
    queue.AjouterEnvoi("PS_TEXT=CHAIN", AnswerTarget::Com_PS);
    ASSERT_TRUE(testsupport::waitUntil([&] { return chaining.seen.size() == 2; }));
    // OK is the answer to the assignment. CHAIN is the answer to the query queued from inside that
    // answer, so the query went out second.
    EXPECT_EQ(chaining.seen, (QByteArrayList{"OK", "CHAIN"}));
}

} // namespace
