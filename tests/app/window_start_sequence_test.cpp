// The start sequence runner: order, and the stop at a failing step.

#include "app/startsequence.h"
#include "core/apperror.h"

#include <gtest/gtest.h>

namespace {

class SequenceDemarrageTest : public testing::Test {
protected:
    QList<QByteArray> ran;
    QList<QByteArray> reported;
    void SetUp() override {
        setApplicationErrorHandler([this](const AppError& e) { reported.append(e.Message()); });
    }
    void TearDown() override { setApplicationErrorHandler({}); }
    std::function<void()> step(const QByteArray& name) {
        return [this, name] { ran.append(name); };
    }
};

TEST_F(SequenceDemarrageTest, RunsEveryStepInOrder) {
    SequenceDemarrage sequence;
    for (const char* name : {"a", "b", "c"})
        sequence.Ajouter(name, step(name));
    EXPECT_TRUE(sequence.Executer());
    EXPECT_EQ(ran, (QList<QByteArray>{"a", "b", "c"}));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(sequence.EtapeArretee().isEmpty());
}

TEST_F(SequenceDemarrageTest, ReplacedStepKeepsItsPlace) {
    SequenceDemarrage sequence;
    for (const char* name : {"a", "b", "c"})
        sequence.Ajouter(name, step(name));
    EXPECT_TRUE(sequence.Remplacer("b", step("B")));
    EXPECT_FALSE(sequence.Remplacer("z", step("Z")));
    EXPECT_TRUE(sequence.Executer());
    EXPECT_EQ(ran, (QList<QByteArray>{"a", "B", "c"}));
}

TEST_F(SequenceDemarrageTest, FailingStepEndsTheSequenceAndGoesToTheHandler) {
    struct Case {
        std::function<void()> failure;
        QByteArray message;
    };
    const Case cases[] = {
        {[] { throw AppError("Port absent"); }, "Port absent"},
        {[] { throw std::runtime_error("bad"); }, "bad"},
    };
    for (const Case& c : cases) {
        ran.clear();
        reported.clear();
        SequenceDemarrage sequence;
        sequence.Ajouter("a", step("a"));
        sequence.Ajouter("port", [this, &c] {
            ran.append("port");
            c.failure();
        });
        sequence.Ajouter("c", step("c"));
        EXPECT_FALSE(sequence.Executer());
        EXPECT_EQ(ran, (QList<QByteArray>{"a", "port"}));
        EXPECT_EQ(reported, QList<QByteArray>{c.message});
        EXPECT_EQ(sequence.EtapeArretee(), "port");
    }
}

TEST_F(SequenceDemarrageTest, StepsThatIgnoreTheirErrorsLetTheSequenceGoOn) {
    SequenceDemarrage sequence;
    sequence.Ajouter("registration", [] { SansErreur([] { throw AppError("denied"); }); });
    sequence.Ajouter("b", step("b"));
    EXPECT_TRUE(sequence.Executer());
    EXPECT_EQ(ran, QList<QByteArray>{"b"});
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace
