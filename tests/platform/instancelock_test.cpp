// The instance lock on real lock files, with real other processes (flock(1)) holding or abandoning them.

#include "platform/instancelock.h"
#include "support/wait.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

using platform::InstanceLock;

namespace {

class InstanceLockTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray folder() const { return QFile::encodeName(dir.path()); }

    // Starts another process holding file with flock(1) and waits until it holds it.
    std::unique_ptr<QProcess> holdWithFlockTool(const QByteArray& file) {
        auto holder = std::make_unique<QProcess>();
        holder->start("flock",
                      {"--exclusive", "--no-fork", QFile::decodeName(file), "sh", "-c", "echo held; exec sleep 60"});
        EXPECT_TRUE(testsupport::waitUntil([&] { return holder->readAllStandardOutput().contains("held"); }));
        return holder;
    }
};

TEST_F(InstanceLockTest, HeldWhileAnyProcessHoldingItLives) {
    auto first = std::make_unique<InstanceLock>(folder(), "prog");
    first->releaseGate();
    EXPECT_FALSE(first->heldElsewhere());
    EXPECT_TRUE(first->holding());

    auto second = std::make_unique<InstanceLock>(folder(), "prog");
    second->releaseGate();
    EXPECT_TRUE(second->heldElsewhere());
    EXPECT_TRUE(second->holding());

    // The first holder ending does not free the name while the second still runs.
    first.reset();
    InstanceLock third(folder(), "prog");
    third.releaseGate();
    EXPECT_TRUE(third.heldElsewhere());

    second.reset();
    InstanceLock otherName(folder(), "prog2");
    EXPECT_FALSE(otherName.heldElsewhere());
}

TEST_F(InstanceLockTest, FreedWhenTheHoldingProcessIsKilled) {
    auto holder = holdWithFlockTool(folder() + "/prog.lock");
    {
        InstanceLock whileHeld(folder(), "prog");
        EXPECT_TRUE(whileHeld.heldElsewhere());
    }
    holder->kill();
    holder->waitForFinished();
    ASSERT_TRUE(QFile::exists(dir.filePath("prog.lock"))); // the file stays behind
    InstanceLock afterKill(folder(), "prog");
    EXPECT_FALSE(afterKill.heldElsewhere());
    EXPECT_TRUE(afterKill.holding());
}

TEST_F(InstanceLockTest, GateHeldForeverDoesNotHangTheStart) {
    auto holder = holdWithFlockTool(folder() + "/prog.gate");
    auto decision = std::async(std::launch::async, [&] {
        InstanceLock lock(folder(), "prog", 300);
        return lock.heldElsewhere();
    });
    ASSERT_EQ(decision.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(decision.get());
    holder->kill();
    holder->waitForFinished();
}

TEST_F(InstanceLockTest, SecondStartWaitsForTheGate) {
    InstanceLock first(folder(), "prog");
    std::atomic<bool> decided = false;
    auto decision = std::async(std::launch::async, [&] {
        InstanceLock lock(folder(), "prog", 20000);
        decided = true;
        return lock.heldElsewhere();
    });
    // However long we watch, the second start cannot decide while the first still holds the gate.
    EXPECT_FALSE(testsupport::waitUntil([&] { return decided.load(); }, 300));
    first.releaseGate();
    ASSERT_EQ(decision.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(decision.get());
}

TEST_F(InstanceLockTest, UnusableFolderCountsAsNotHeld) {
    InstanceLock lock("/nonexistent-folder-for-test", "prog", 100);
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_FALSE(lock.holding());
}

} // namespace
