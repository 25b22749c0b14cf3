// The hand-off between a starting process and the running instance, on real sockets in a temporary folder.
// Both sides run in this test process, so "the same executable" is the test program itself; senders run on
// their own thread because send() blocks until the endpoint, served by this thread's events, has answered.

#include "platform/handoff.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::findInstance;
using platform::HandoffEndpoint;

namespace {

QByteArray ownExecutable() {
    return platform::processExecutable(::getpid());
}

// A raw client socket connected to path; -1 on failure.
int rawConnect(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Leaves a socket file with nobody listening on it, as a killed instance does.
void leaveStaleEndpoint(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

class HandoffTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray folder() const { return QFile::encodeName(dir.path()) + "/instances"; }

    // Finds the instance and sends text from another thread; the result says whether one was found.
    std::future<bool> sendFromThread(const QByteArray& text, const QByteArray& executable = ownExecutable()) {
        const QByteArray where = folder();
        return std::async(std::launch::async, [where, text, executable] {
            auto sender = findInstance(where, executable);
            if (!sender) return false;
            sender->send(text);
            return true;
        });
    }

    static bool finished(std::future<bool>& f) {
        return testsupport::waitUntil([&] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }
};

TEST_F(HandoffTest, SenderIsReleasedOnlyAfterTheHandlerHasRun) {
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    std::atomic<bool> handlerDone = false;
    QByteArray received;
    endpoint->setHandler([&](const QByteArray& text) {
        received = text;
        // A dialog would run a nested loop here; the sender must keep waiting through it.
        testsupport::waitUntil([] { return false; }, 300);
        handlerDone = true;
    });
    std::atomic<bool> doneWhenReleased = false;
    auto sender = std::async(std::launch::async, [&, where = folder()] {
        auto s = findInstance(where, ownExecutable());
        if (s) s->send("OK");
        doneWhenReleased = handlerDone.load();
        return s != nullptr;
    });
    ASSERT_TRUE(finished(sender));
    EXPECT_TRUE(sender.get());
    EXPECT_EQ(received, "OK");
    EXPECT_TRUE(doneWhenReleased);
}

TEST_F(HandoffTest, TextsReachTheHandlerAsSent) {
    struct Case {
        QByteArray sent;
        std::optional<QByteArray> handled; // nothing: dropped without handling
    };
    const Case cases[] = {
        {"OK", "OK"},
        {"UNINSTALL", "UNINSTALL"},
        {"ok", "ok"},
        {"", ""},
        {QByteArray(256, 'x'), QByteArray(256, 'x')},
        {QByteArray(5000, 'x'), std::nullopt},
    };
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    for (const Case& c : cases) {
        std::optional<QByteArray> handled;
        endpoint->setHandler([&](const QByteArray& text) { handled = text; });
        auto sender = sendFromThread(c.sent);
        ASSERT_TRUE(finished(sender)) << c.sent.left(20).constData();
        EXPECT_TRUE(sender.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(handled, c.handled) << c.sent.left(20).constData();
    }
}

TEST_F(HandoffTest, OnlyTheSameExecutableIsFoundOrHeard) {
    // Listener runs the test program: a start of another executable does not find it.
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(findInstance(folder(), "/opt/elsewhere/ondaline-plugin-rds"), nullptr);
    endpoint.reset();

    // An endpoint expecting another executable ignores this process and releases it unheard.
    auto picky = HandoffEndpoint::create(folder(), "/opt/elsewhere/ondaline-plugin-rds");
    ASSERT_TRUE(picky);
    bool called = false;
    picky->setHandler([&](const QByteArray&) { called = true; });
    auto sender = sendFromThread("OK");
    ASSERT_TRUE(finished(sender));
    EXPECT_TRUE(sender.get());
    EXPECT_FALSE(called);
}

TEST_F(HandoffTest, SilentPeerNeitherBlocksOthersNorStaysForever) {
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable(), 500);
    ASSERT_TRUE(endpoint);
    QByteArray received;
    endpoint->setHandler([&](const QByteArray& text) { received = text; });
    const int silent = rawConnect(endpoint->path());
    ASSERT_GE(silent, 0);
    QCoreApplication::processEvents();

    auto sender = sendFromThread("OK");
    ASSERT_TRUE(finished(sender));
    EXPECT_EQ(received, "OK");

    // The silent connection is closed by the endpoint after its read time-out.
    char byte;
    EXPECT_TRUE(testsupport::waitUntil([&] { return ::recv(silent, &byte, 1, MSG_DONTWAIT) == 0; }));
    ::close(silent);
}

TEST_F(HandoffTest, ConnectionsMadeBeforeServingAreHandledOnceServingStarts) {
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    auto sender = sendFromThread("OK");
    // The window is not up yet: the sender waits in the listen queue.
    EXPECT_FALSE(testsupport::waitUntil(
        [&] { return sender.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 300));
    QByteArray received;
    endpoint->setHandler([&](const QByteArray& text) { received = text; });
    ASSERT_TRUE(finished(sender));
    EXPECT_EQ(received, "OK");
}

TEST_F(HandoffTest, LeftoversOfAKilledInstanceAreRemovedNotWaitedFor) {
    ASSERT_EQ(::mkdir(folder().constData(), 0700), 0);
    const QByteArray stale = folder() + "/4000000.sock";
    leaveStaleEndpoint(stale);
    EXPECT_EQ(findInstance(folder(), ownExecutable()), nullptr);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(stale)));

    leaveStaleEndpoint(stale);
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    endpoint->setHandler([](const QByteArray&) {});
    auto sender = sendFromThread("OK");
    ASSERT_TRUE(finished(sender));
    EXPECT_TRUE(sender.get());
}

TEST_F(HandoffTest, EndpointFolderIsPrivateAndEndpointGoesWithItsOwner) {
    auto endpoint = HandoffEndpoint::create(folder(), ownExecutable());
    ASSERT_TRUE(endpoint);
    struct stat st {};
    ASSERT_EQ(::stat(folder().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QByteArray path = endpoint->path();
    EXPECT_TRUE(QFile::exists(QFile::decodeName(path)));
    endpoint.reset();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path)));

    // A folder others can enter is not used.
    ASSERT_EQ(::chmod(folder().constData(), 0755), 0);
    EXPECT_EQ(HandoffEndpoint::create(folder(), ownExecutable()), nullptr);
}

} // namespace
