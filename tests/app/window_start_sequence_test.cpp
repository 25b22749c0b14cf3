// The start sequence runner: order, and a failing step that is reported without stopping the others.

#include "app/startsequence.h"
#include "core/apperror.h"

#include <gtest/gtest.h>

namespace {

class StartSequenceTest : public testing::Test {
protected:
    // Names of the steps that ran, appended in the order they ran.
    QList<QByteArray> ran;
    QList<QByteArray> reported;
    void SetUp() override {
        // Every error the sequence reports goes through this handler into reported.
        setApplicationErrorHandler([this](const AppError& e) { reported.append(e.Message()); });
    }
    // The empty handler is restored so that no later test calls into this destroyed fixture.
    void TearDown() override { setApplicationErrorHandler({}); }
    std::function<void()> step(const QByteArray& name) {
        return [this, name] { ran.append(name); };
    }
};

TEST_F(StartSequenceTest, RunsEveryStepInOrder) {
    StartSequence sequence;
    for (const char* name : {"a", "b", "c"})
        sequence.Add(name, step(name));
    EXPECT_TRUE(sequence.Run());
    EXPECT_EQ(ran, (QList<QByteArray>{"a", "b", "c"}));
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(sequence.StoppedStep().isEmpty());
}

TEST_F(StartSequenceTest, ReplacedStepKeepsItsPlace) {
    StartSequence sequence;
    for (const char* name : {"a", "b", "c"})
        sequence.Add(name, step(name));
    // Replace finds a step by name and keeps its position; an unknown name returns false and
    // changes nothing.
    EXPECT_TRUE(sequence.Replace("b", step("B")));
    EXPECT_FALSE(sequence.Replace("z", step("Z")));
    EXPECT_TRUE(sequence.Run());
    EXPECT_EQ(ran, (QList<QByteArray>{"a", "B", "c"}));
}

TEST_F(StartSequenceTest, FailingStepGoesToTheHandlerAndTheSequenceGoesOn) {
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
        StartSequence sequence;
        sequence.Add("a", step("a"));
        // The step appends its name before failing, which shows that it did start.
        sequence.Add("port", [this, &c] {
            ran.append("port");
            // Both AppError and std::runtime_error reach the handler with their message text.
            c.failure();
        });
        sequence.Add("c", step("c"));
        // Run returns false once any step failed, yet "c" still runs after the failure.
        EXPECT_FALSE(sequence.Run());
        EXPECT_EQ(ran, (QList<QByteArray>{"a", "port", "c"}));
        EXPECT_EQ(reported, QList<QByteArray>{c.message});
        EXPECT_EQ(sequence.StoppedStep(), "port");
    }
}

TEST_F(StartSequenceTest, TheFirstFailingStepIsTheOneNamed) {
    StartSequence sequence;
    sequence.Add("settings", [] { throw EIniWrite("/full/reglages.ini"); });
    sequence.Add("b", step("b"));
    sequence.Add("port", [] { throw AppError("Port absent"); });
    sequence.Add("d", step("d"));
    EXPECT_FALSE(sequence.Run());
    // The two throwing steps fail before appending, so only "b" and "d" appear, and both failures
    // are reported.
    EXPECT_EQ(ran, (QList<QByteArray>{"b", "d"}));
    EXPECT_EQ(reported.size(), 2);
    // StoppedStep keeps the first failing step and ignores the later one.
    EXPECT_EQ(sequence.StoppedStep(), "settings");
}

TEST_F(StartSequenceTest, StepsThatIgnoreTheirErrorsLetTheSequenceGoOn) {
    StartSequence sequence;
    // The error raised inside IgnoringErrors never reaches the handler, so Run still returns true.
    sequence.Add("registration", [] { IgnoringErrors([] { throw AppError("denied"); }); });
    sequence.Add("b", step("b"));
    EXPECT_TRUE(sequence.Run());
    EXPECT_EQ(ran, QList<QByteArray>{"b"});
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace
