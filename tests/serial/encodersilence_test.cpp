// The silent-encoder watch: its count on its own, then on the port page against a simulator whose answers
// come and go.

#include "pageparametragestate_fixture.h"
#include "serial/encodersilence.h"

namespace {

using testsupport::PortPageTest;
using testsupport::waitUntil;
using Changement = SilenceEncodeur::Changement;

TEST(SilenceEncodeurTest, ThreeUnansweredInARowMakeSilenceAndAnyAnswerEndsIt) {
    struct Row {
        const char* name;
        QList<bool> answered;
        QList<Changement> changes;
    };
    const Row rows[] = {
        {"three silent", {false, false, false}, {Changement::Aucun, Changement::Aucun, Changement::Silencieux}},
        {"an answer in between", {false, false, true, false, false}, QList<Changement>(5, Changement::Aucun)},
        {"title answered, query not", {true, false, true, false, true, false}, QList<Changement>(6, Changement::Aucun)},
        {"silence told once, then lifted",
         {false, false, false, false, true, true},
         {Changement::Aucun, Changement::Aucun, Changement::Silencieux, Changement::Aucun, Changement::Retabli,
          Changement::Aucun}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SilenceEncodeur silence;
        QList<Changement> changes;
        for (const bool answered : row.answered)
            changes.append(silence.Echange(answered));
        EXPECT_EQ(changes, row.changes);
    }
}

class SilencePortPageTest : public PortPageTest {
protected:
    void SetUp() override {
        PortPageTest::SetUp();
        restoreAndOpen();
        log.clear();
    }
    void exchange(const QByteArray& command) {
        queue->AjouterEnvoi(command, AnswerTarget::None);
        ASSERT_TRUE(drained());
    }
};

TEST_F(SilencePortPageTest, AnEncoderThatAnswersTitlesOnlyIsNeverSilent) {
    enc0->setDialect(EncoderSimulator::Dialect::PlusBang);
    for (int i = 0; i < 4; ++i) {
        enc0->queueRawReply("+\r\n\r\n");
        exchange("PS_TEXT=T" + QByteArray::number(i));
        enc0->queueRawReply(QByteArray()); // the read-back goes unanswered
        exchange("PS_TEXT?");
    }
    EXPECT_FALSE(supervisor->Silence.Silencieux());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
}

TEST_F(SilencePortPageTest, SilenceShowsOnTheLinkAndTheFirstAnswerSendsTheTitleAgain) {
    enc0->setDialect(EncoderSimulator::Dialect::Silent);
    for (const char* command : {"A", "B", "C"})
        exchange(command);
    EXPECT_TRUE(supervisor->Silence.Silencieux());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9 \x96 sans r\xE9ponse");
    EXPECT_TRUE(page->Com_Etat_Alerte);
    EXPECT_TRUE(log.isEmpty());

    enc0->setDialect(EncoderSimulator::Dialect::OkNo);
    exchange("D");
    EXPECT_FALSE(supervisor->Silence.Silencieux());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
    EXPECT_FALSE(page->Com_Etat_Alerte);
    EXPECT_TRUE(waitUntil([&] { return log.contains("titrage Etat=1"); }));
}

TEST_F(SilencePortPageTest, WhileSilentTheStatusIsProbedUntilTheEncoderAnswers) {
    supervisor->Silence.setIntervalleSonde(50);
    enc0->setDialect(EncoderSimulator::Dialect::Silent);
    for (const char* command : {"A", "B", "C"})
        exchange(command);
    ASSERT_TRUE(supervisor->Silence.Silencieux());
    enc0->clearReceived();
    enc0->setDialect(EncoderSimulator::Dialect::OkNo);
    EXPECT_TRUE(waitUntil([&] { return !supervisor->Silence.Silencieux(); }));
    EXPECT_EQ(enc0->receivedLines().first().text, "PS_TEXT");
}

} // namespace
