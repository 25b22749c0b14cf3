// The folder watch on real folders: which system events count for which kinds of change, the stop object,
// the loss of the folder, subtrees and descriptor hygiene.
//
// inotify queues an event before the system call that caused it returns, so a change made before wait()
// is always waiting for it: a wait that must not wake can be checked without racing the kernel.

#include "platform/dirwatch.h"

#include "support/files.h"
#include "support/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

using platform::DirWatch;
using testsupport::writeBytes;
using namespace std::chrono_literals;

namespace {

using testsupport::operator<<;
using Wake = DirWatch::Wake;

// A wait that is due should end well within this time; it only bounds a wait that never ends.
constexpr auto kDeadline = 10s;
// How long a wait must stay blocked to count as not woken. Events of interest are already queued
// before wait() starts, so one that is due would end it long before this.
constexpr auto kQuiet = 300ms;

// Runs wait() on another thread so that a wait that never ends fails the test instead of hanging it.
Wake waitWithDeadline(DirWatch& watch) {
    // On time-out, stop() is given so that result.get() below can return, and the test records the
    // failure instead of hanging.
    auto result = std::async(std::launch::async, [&watch] { return watch.wait(); });
    if (result.wait_for(kDeadline) != std::future_status::ready) {
        watch.stop();
        ADD_FAILURE() << "wait() did not return";
    }
    return result.get();
}

// A wait that must stay asleep: it is still blocked after a while, and then stop() ends it.
void expectNoWake(DirWatch& watch) {
    auto result = std::async(std::launch::async, [&watch] { return watch.wait(); });
    // After the quiet time the wait is ended with stop(), and it must report Stopped, not Changed,
    // so nothing of interest reached it even late.
    EXPECT_EQ(result.wait_for(kQuiet), std::future_status::timeout) << "woke without a change of interest";
    watch.stop();
    EXPECT_EQ(result.get(), Wake::Stopped);
}

// Each test gets a fresh temporary folder already holding existing.txt with "data", so the append,
// chmod, read, touch and rename actions have a file to act on.
class DirWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = QFile::encodeName(dir_.path());
        ASSERT_TRUE(writeBytes(path("existing.txt"), "data"));
    }

    QByteArray path(const QByteArray& name) const { return folder_ + '/' + name; }

    QTemporaryDir dir_;
    QByteArray folder_;
};

// One row: the change kinds passed to watch(), the action taken once watching has begun, and
// whether wait() must then report Changed. name labels the row.
struct KindCase {
    const char* name;
    unsigned changes;
    std::function<bool(const QByteArray& folder)> act;
    bool wakes;
};

bool createFileWithoutWriting(const QByteArray& folder) {
    // O_CREAT with a read-only open makes the file appear without any write, so the row sees a
    // name event alone; SizeOnNewEmptyFile relies on no data being written.
    const int fd = ::open((folder + "/new.txt").constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}
bool makeSubfolder(const QByteArray& folder) {
    return ::mkdir((folder + "/newdir").constData(), 0755) == 0;
}
bool appendToExisting(const QByteArray& folder) {
    return testsupport::appendBytes(folder + "/existing.txt", "more");
}
bool chmodExisting(const QByteArray& folder) {
    return ::chmod((folder + "/existing.txt").constData(), 0600) == 0;
}
bool readExisting(const QByteArray& folder) {
    char buffer[8];
    const int fd = ::open((folder + "/existing.txt").constData(), O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0;
    // The descriptor is closed even when the read failed. If open failed, close(-1) fails too, so
    // the action reports false.
    return ::close(fd) == 0 && read;
}
bool touchExisting(const QByteArray& folder) {
    // With no times given, both access and modification times are set to now and the contents stay
    // the same.
    return ::utimensat(AT_FDCWD, (folder + "/existing.txt").constData(), nullptr, 0) == 0;
}
bool renameIntoPlace(const QByteArray& folder) {
    // The usual replace-by-rename: a temporary file is written, then renamed over existing.txt.
    // The last two rows expect it to count both as a creation and as a file name change.
    return writeBytes(folder + "/tmp.part", "new") &&
           ::rename((folder + "/tmp.part").constData(), (folder + "/existing.txt").constData()) == 0;
}

class KindTest : public DirWatchTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, WakesOnlyForTheKindsAskedFor) {
    DirWatch watch;
    ASSERT_TRUE(watch.watch(folder_, GetParam().changes, false));
    // The action runs after watch() and before wait(), so its event is already queued when the
    // wait starts.
    ASSERT_TRUE(GetParam().act(folder_));
    if (GetParam().wakes)
        EXPECT_EQ(waitWithDeadline(watch), Wake::Changed);
    else
        expectNoWake(watch);
}

// Rows pair kinds against actions, e.g. ChangeFileName wakes for a new file but not for a new
// folder, and ChangeDirName the other way round. A read changes the access time but not the size.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(KindCase{"FileNameOnNewFile", platform::ChangeFileName, createFileWithoutWriting, true},
                      KindCase{"FileNameOnNewFolder", platform::ChangeFileName, makeSubfolder, false},
                      KindCase{"DirNameOnNewFolder", platform::ChangeDirName, makeSubfolder, true},
                      KindCase{"DirNameOnNewFile", platform::ChangeDirName, createFileWithoutWriting, false},
                      KindCase{"SizeOnAppend", platform::ChangeSize, appendToExisting, true},
                      KindCase{"SizeOnNewEmptyFile", platform::ChangeSize, createFileWithoutWriting, false},
                      KindCase{"SizeOnRead", platform::ChangeSize, readExisting, false},
                      KindCase{"AttributesOnChmod", platform::ChangeAttributes, chmodExisting, true},
                      KindCase{"FileNameOnChmod", platform::ChangeFileName, chmodExisting, false},
                      KindCase{"LastAccessOnRead", platform::ChangeLastAccess, readExisting, true},
                      KindCase{"LastWriteOnTouch", platform::ChangeLastWrite, touchExisting, true},
                      KindCase{"CreationOnRenameReplacement", platform::ChangeCreation, renameIntoPlace, true},
                      KindCase{"FileNameOnRenameReplacement", platform::ChangeFileName, renameIntoPlace, true}),
    testsupport::rowName<KindCase>);

TEST_F(DirWatchTest, StopWakesAWaitAndResetsItself) {
    DirWatch watch;
    ASSERT_TRUE(watch.watch(folder_, platform::ChangeFileName, false));
    auto result = std::async(std::launch::async, [&watch] { return watch.wait(); });
    watch.stop();
    ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(result.get(), Wake::Stopped);
    // A stop given before the wait is kept for it; after that the stop object is clear again.
    watch.stop();
    EXPECT_EQ(waitWithDeadline(watch), Wake::Stopped);
    expectNoWake(watch);
}

TEST_F(DirWatchTest, ChangesBetweenWaitsAreKept) {
    DirWatch watch;
    ASSERT_TRUE(watch.watch(folder_, platform::ChangeFileName, false));
    ASSERT_TRUE(writeBytes(path("one.txt"), "1"));
    ASSERT_TRUE(writeBytes(path("two.txt"), "2"));
    // Two creations before one wait give a single Changed. The quiet wait that follows shows no
    // second wake is left for the other.
    EXPECT_EQ(waitWithDeadline(watch), Wake::Changed); // both drained at once
    expectNoWake(watch);
    ASSERT_TRUE(writeBytes(path("three.txt"), "3"));
    EXPECT_EQ(waitWithDeadline(watch), Wake::Changed);
}

// Deleting the watched folder ends every later wait at once instead of blocking or spinning, and a change
// that came with the loss is reported first.
TEST_F(DirWatchTest, LosingTheFolderIsReportedAfterItsLastChange) {
    const QByteArray sub = path("station");
    ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(sub + "/Ondaline.txt", "x"));
    DirWatch watch;
    ASSERT_TRUE(watch.watch(sub, platform::ChangeFileName, false));
    // The file is removed before the folder, so the queue holds a name change followed by the loss
    // of the folder. The first wait reports the change, and each wait after it reports Gone.
    ASSERT_EQ(::unlink((sub + "/Ondaline.txt").constData()), 0);
    ASSERT_EQ(::rmdir(sub.constData()), 0);
    EXPECT_EQ(waitWithDeadline(watch), Wake::Changed);
    EXPECT_EQ(waitWithDeadline(watch), Wake::Gone);
    EXPECT_EQ(waitWithDeadline(watch), Wake::Gone);
}

// target builds the path to watch from the fixture folder. changes is 0 in the NothingAskedFor
// row, where the folder itself is valid.
struct RefusalCase {
    const char* name;
    std::function<QByteArray(const QByteArray& folder)> target;
    unsigned changes;
};

class RefusalTest : public DirWatchTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWhatIsNoFolder) {
    // The fifo is made in every row so that the Fifo row has one to point at. After a refused
    // watch, wait() returns Failed at once instead of blocking.
    ASSERT_EQ(::mkfifo(path("fifo").constData(), 0644), 0);
    DirWatch watch;
    EXPECT_FALSE(watch.watch(GetParam().target(folder_), GetParam().changes, false));
    EXPECT_EQ(watch.wait(), Wake::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusalTest,
    ::testing::Values(
        RefusalCase{"EmptyPath", [](const QByteArray&) { return QByteArray(); }, platform::ChangeFileName},
        RefusalCase{"MissingFolder", [](const QByteArray& f) { return f + "/missing"; }, platform::ChangeFileName},
        RefusalCase{"RegularFile", [](const QByteArray& f) { return f + "/existing.txt"; }, platform::ChangeFileName},
        RefusalCase{"Fifo", [](const QByteArray& f) { return f + "/fifo"; }, platform::ChangeFileName},
        RefusalCase{"NothingAskedFor", [](const QByteArray& f) { return f; }, 0u}),
    testsupport::rowName<RefusalCase>);

TEST_F(DirWatchTest, WatchesOnlyOnce) {
    DirWatch watch;
    ASSERT_TRUE(watch.watch(folder_, platform::ChangeFileName, false));
    // A second watch() on an object that already watches is refused, even for the same folder and
    // kinds.
    EXPECT_FALSE(watch.watch(folder_, platform::ChangeFileName, false));
}

// Subfolders present at the start and created later are watched in subtree mode, and only then.
TEST_F(DirWatchTest, SubtreeCoversExistingAndNewSubfolders) {
    ASSERT_EQ(::mkdir(path("a").constData(), 0755), 0);
    ASSERT_EQ(::mkdir(path("a/b").constData(), 0755), 0);
    // ChangeDirName is included so that creating and removing subfolders wakes the subtree watch.
    const unsigned names = platform::ChangeFileName | platform::ChangeDirName;

    DirWatch flat;
    // Not in subtree mode: a file two levels down, in a/b, is never seen.
    ASSERT_TRUE(flat.watch(folder_, names, false));
    ASSERT_TRUE(writeBytes(path("a/b/deep.txt"), "x"));
    expectNoWake(flat);

    DirWatch tree;
    ASSERT_TRUE(tree.watch(folder_, names, true));
    ASSERT_TRUE(writeBytes(path("a/b/deeper.txt"), "x"));
    EXPECT_EQ(waitWithDeadline(tree), Wake::Changed);
    ASSERT_EQ(::mkdir(path("a/b/new").constData(), 0755), 0);
    EXPECT_EQ(waitWithDeadline(tree), Wake::Changed); // the new folder is now watched too
    // A file inside the folder created after the watch began wakes too, so that folder was added
    // to the watch when it appeared.
    ASSERT_TRUE(writeBytes(path("a/b/new/file.txt"), "x"));
    EXPECT_EQ(waitWithDeadline(tree), Wake::Changed);
    // Losing a subfolder is an ordinary change, not the loss of the watch.
    ASSERT_EQ(::unlink(path("a/b/new/file.txt").constData()), 0);
    // The file and its folder go together and are drained in one wait; the quiet wait after it
    // shows nothing else is pending.
    ASSERT_EQ(::rmdir(path("a/b/new").constData()), 0);
    EXPECT_EQ(waitWithDeadline(tree), Wake::Changed);
    expectNoWake(tree);
}

TEST_F(DirWatchTest, SubtreeDoesNotFollowLinksOutOfTheTree) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QByteArray elsewhere = QFile::encodeName(outside.path());
    ASSERT_EQ(::symlink(elsewhere.constData(), path("link").constData()), 0);
    // One link points outside the tree and one points back at its root. If the subtree walk
    // followed the loop link, it would revisit folder_ over and over. Writing outside must not
    // wake.
    ASSERT_EQ(::symlink(folder_.constData(), path("loop").constData()), 0);
    DirWatch tree;
    ASSERT_TRUE(tree.watch(folder_, platform::ChangeFileName, true));
    ASSERT_TRUE(writeBytes(elsewhere + "/outside.txt", "x"));
    expectNoWake(tree);
}

TEST_F(DirWatchTest, ReleasesItsDescriptors) {
    const int before = testsupport::descriptorCount();
    // 100 rounds alternate subtree mode (even i) and flat mode. Each watch is stopped, waited on
    // and destroyed at the end of its round. A refused watch follows, so a descriptor kept in
    // either mode or on refusal would change the count.
    for (int i = 0; i < 100; ++i) {
        DirWatch watch;
        ASSERT_TRUE(watch.watch(folder_, platform::ChangeFileName, i % 2 == 0));
        watch.stop();
        ASSERT_EQ(watch.wait(), Wake::Stopped);
    }
    {
        DirWatch refused;
        EXPECT_FALSE(refused.watch(path("missing"), platform::ChangeFileName, false));
    }
    EXPECT_EQ(testsupport::descriptorCount(), before);
}

} // namespace
