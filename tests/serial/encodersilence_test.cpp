// The silent-encoder watch: its count on its own, then on the port page against a simulator whose answers
// come and go.

#include "pageparametragestate_fixture.h"
#include "serial/encodersilence.h"

namespace {

using testsupport::PageParametrageStateTest;
using testsupport::waitUntil;
using Change = EncoderSilence::Change;

// Exchange takes whether one exchange was answered and returns a Change. Only three unanswered
// exchanges in a row give Silent, and it is reported once; further unanswered ones give NoChange.
// The first answered exchange after silence gives Restored, and an answer before the third silence
// resets the count.
TEST(EncoderSilenceTest, ThreeUnansweredInARowMakeSilenceAndAnyAnswerEndsIt) {
    struct Row {
        const char* name;
        QList<bool> answered;
        QList<Change> changes;
    };
    const Row rows[] = {
        {"three silent", {false, false, false}, {Change::NoChange, Change::NoChange, Change::Silent}},
        {"an answer in between", {false, false, true, false, false}, QList<Change>(5, Change::NoChange)},
        {"title answered, query not", {true, false, true, false, true, false}, QList<Change>(6, Change::NoChange)},
        {"silence told once, then lifted",
         {false, false, false, false, true, true},
         {Change::NoChange, Change::NoChange, Change::Silent, Change::NoChange, Change::Restored, Change::NoChange}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncoderSilence silence;
        QList<Change> changes;
        for (const bool answered : row.answered)
            changes.append(silence.Exchange(answered));
        EXPECT_EQ(changes, row.changes);
    }
}

// Before each test, the fixture restores the settings, opens the port against the simulator and
// clears the log, so only entries produced by the test itself are seen.
class SilencePageParametrageStateTest : public PageParametrageStateTest {
protected:
    void SetUp() override {
        PageParametrageStateTest::SetUp();
        restoreAndOpen();
        log.clear();
    }
    // Each command is queued with no answer target, and the queue is drained before returning, so
    // the silence watch counts every exchange before the next one starts.
    void exchange(const QByteArray& command) {
        queue->AjouterEnvoi(command, AnswerTarget::None);
        ASSERT_TRUE(drained());
    }
};

TEST_F(SilencePageParametrageStateTest, AnEncoderThatAnswersTitlesOnlyIsNeverSilent) {
    enc0->setDialect(EncoderSimulator::Dialect::PlusBang);
    for (int i = 0; i < 4; ++i) {
        // Each write gets a raw reply and each read-back an empty one, so answers and silences
        // alternate and never reach three silences in a row.
        enc0->queueRawReply("+\r\n\r\n");
        exchange("PS_TEXT=T" + QByteArray::number(i));
        enc0->queueRawReply(QByteArray()); // the read-back goes unanswered
        exchange("PS_TEXT?");
    }
    EXPECT_FALSE(supervisor->Silence.Silent());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
}

TEST_F(SilencePageParametrageStateTest, SilenceShowsOnTheLinkAndTheFirstAnswerSendsTheTitleAgain) {
    enc0->setDialect(EncoderSimulator::Dialect::Silent);
    for (const char* command : {"A", "B", "C"})
        exchange(command);
    // Silence changes the link text and sets the alert flag, while the empty log shows that going
    // silent writes nothing there.
    EXPECT_TRUE(supervisor->Silence.Silent());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9 \x96 sans r\xE9ponse");
    EXPECT_TRUE(page->Com_Etat_Alert);
    EXPECT_TRUE(log.isEmpty());

    enc0->setDialect(EncoderSimulator::Dialect::OkNo);
    exchange("D");
    EXPECT_FALSE(supervisor->Silence.Silent());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
    EXPECT_FALSE(page->Com_Etat_Alert);
    // The title is sent again asynchronously after the restore, so the test waits for the log
    // entry instead of checking at once.
    EXPECT_TRUE(waitUntil([&] { return log.contains("titrage Etat=1"); }));
}

TEST_F(SilencePageParametrageStateTest, WhileSilentTheStatusIsProbedUntilTheEncoderAnswers) {
    // A 50 ms probe interval keeps the wait for the probe short.
    supervisor->Silence.setProbeInterval(50);
    enc0->setDialect(EncoderSimulator::Dialect::Silent);
    for (const char* command : {"A", "B", "C"})
        exchange(command);
    ASSERT_TRUE(supervisor->Silence.Silent());
    // Clearing what was received makes the first received line the probe, which is expected to be
    // "PS_TEXT". The test sends no exchange of its own, so only the probe can end the silence.
    enc0->clearReceived();
    enc0->setDialect(EncoderSimulator::Dialect::OkNo);
    EXPECT_TRUE(waitUntil([&] { return !supervisor->Silence.Silent(); }));
    EXPECT_EQ(enc0->receivedLines().first().text, "PS_TEXT");
}

} // namespace
