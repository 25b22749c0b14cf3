// The file watcher on real files in a temporary folder: which changes raise OnChanged, how bursts merge, and
// that starting and stopping leave no thread or descriptor behind.

#include "titling/tfilenotification.h"

#include "platform/file_snapshot.h"
#include "support/files.h"
#include "support/table.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using testsupport::appendBytes;
using testsupport::waitUntil;
using testsupport::writeBytes;

namespace {

// Longer than the 100 ms merge window by far: an event that was going to come has come by then.
constexpr int kQuietMs = 500;

const TFileNotifyOptions kMainWindowOptions{foNotifyFilename, foNotifySize, foNotifyCreation};

using testsupport::operator<<;

// Lets events run for a while; used only to show that something does NOT happen.
void processEventsFor(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Gives the file a last-write time far in the past, so that any later write surely changes it.
void ageFile(const QByteArray& path) {
    const timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
}

class FileNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = QFile::encodeName(dir_.path());
        QObject::connect(&watcher_, &TFileNotification::OnChanged, [this](TFileNotification* sender) {
            EXPECT_EQ(sender, &watcher_);
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++events_;
        });
    }

    QByteArray path(const QByteArray& name) const { return folder_ + '/' + name; }

    void watchFile(const QByteArray& file, TFileNotifyOptions options = kMainWindowOptions) {
        watcher_.setOptions(options);
        watcher_.setFileName(file);
        watcher_.Start();
        ASSERT_TRUE(watcher_.Active());
    }

    // Waits for the expected number of events, then for a quiet period in which no further one may come.
    void expectEvents(int expected) {
        EXPECT_TRUE(waitUntil([&] { return events_ >= expected; }))
            << "got " << events_ << " events, expected " << expected;
        processEventsFor(kQuietMs);
        EXPECT_EQ(events_, expected);
    }

    // Shows that the watcher was still listening: one more change of the file must raise one more event.
    void expectStillWatching(const QByteArray& file) {
        const int before = events_;
        ASSERT_TRUE(appendBytes(file, "+"));
        expectEvents(before + 1);
    }

    QTemporaryDir dir_;
    QByteArray folder_;
    TFileNotification watcher_;
    int events_ = 0;
};

TEST_F(FileNotificationTest, WritesInQuickSuccessionMergeIntoOneEvent) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "first"));
    watchFile(title);
    ASSERT_TRUE(writeBytes(title, "second title"));
    ASSERT_TRUE(appendBytes(title, " and more"));
    expectEvents(1);
    // After the event, a new change opens a new window.
    expectStillWatching(title);
}

// A host that keeps rewriting its file must not hold the title back: the merge window runs from the first
// change of a burst and is not restarted by the ones that follow. The writes go on, far closer together than
// the window, until the event comes: a restarted window would hold it back for as long as they last.
TEST_F(FileNotificationTest, ContinuousRewritesStillRaiseTheFirstEventWhileTheyGoOn) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "start"));
    watchFile(title, {foNotifyFilename, foNotifySize, foNotifyCreation, foNotifyLastWrite});
    QElapsedTimer clock;
    qint64 firstEventAt = -1;
    QObject::connect(&watcher_, &TFileNotification::OnChanged, [&] {
        if (firstEventAt < 0) firstEventAt = clock.elapsed();
    });
    clock.start();
    const QDeadlineTimer writesEnd(10000);
    for (int i = 0; firstEventAt < 0 && !writesEnd.hasExpired(); ++i) {
        ASSERT_TRUE(writeBytes(title, "title number " + QByteArray::number(i)));
        processEventsFor(20);
    }
    ASSERT_GE(firstEventAt, 0) << "no event in 10 s of writes every 20 ms";
    // The burst is still merged: a load can only make the event later, never sooner than its window.
    EXPECT_GE(firstEventAt, 90);
}

TEST_F(FileNotificationTest, OtherEntriesOfTheFolderRaiseNothing) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "title"));
    watchFile(title);
    const QByteArray other = path("other.txt");
    ASSERT_TRUE(writeBytes(other, "x"));
    ASSERT_TRUE(appendBytes(other, "yz"));
    ASSERT_EQ(::chmod(other.constData(), 0600), 0);
    ASSERT_EQ(::rename(other.constData(), path("renamed.txt").constData()), 0);
    ASSERT_EQ(::unlink(path("renamed.txt").constData()), 0);
    ASSERT_EQ(::mkdir(path("sub").constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(path("sub/Ondaline.txt"), "not this one"));
    expectEvents(0);
    expectStillWatching(title);
}

TEST_F(FileNotificationTest, DeletionAndRecreationEachRaiseOneEvent) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "title"));
    watchFile(title);
    ASSERT_EQ(::unlink(title.constData()), 0);
    expectEvents(1);
    ASSERT_TRUE(writeBytes(title, "back again"));
    expectEvents(2);
}

TEST_F(FileNotificationTest, WatchedFileCreatedAfterStartRaisesOneEvent) {
    watchFile(path("later.txt"));
    ASSERT_TRUE(writeBytes(path("later.txt"), ""));
    expectEvents(1);
}

// The host may replace its file by writing a temporary one and renaming it over the old one.
TEST_F(FileNotificationTest, ReplacementByRenameRaisesOneEventAndWatchingGoesOn) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "old title"));
    watchFile(title);
    const QByteArray temporary = path("Ondaline.tmp");
    ASSERT_TRUE(writeBytes(temporary, "the new title"));
    ASSERT_EQ(::rename(temporary.constData(), title.constData()), 0);
    expectEvents(1);
    expectStillWatching(title);
}

struct RewriteCase {
    const char* name;
    TFileNotifyOptions options;
    int expectedEvents;
};

class SameSizeRewriteTest : public FileNotificationTest, public ::testing::WithParamInterface<RewriteCase> {};

// Rewriting the file in place with as many bytes keeps its size and birth time; only its last-write time moves.
TEST_P(SameSizeRewriteTest, CountsOnlyWhenLastWriteIsWatched) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "AAAA"));
    ageFile(title);
    const platform::FileSnapshot before = platform::takeFileSnapshot(title);
    watchFile(title, GetParam().options);
    ASSERT_TRUE(writeBytes(title, "BBBB", 0));
    const platform::FileSnapshot after = platform::takeFileSnapshot(title);
    ASSERT_EQ(after.size, before.size);
    ASSERT_NE(after.lastWrite, before.lastWrite);
    if (after.creation != before.creation) GTEST_SKIP() << "the temporary folder's file system keeps no birth time";
    expectEvents(GetParam().expectedEvents);
    expectStillWatching(title);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SameSizeRewriteTest,
    ::testing::Values(RewriteCase{"NameSizeCreation", kMainWindowOptions, 0},
                      RewriteCase{
                          "WithLastWrite", {foNotifyFilename, foNotifySize, foNotifyCreation, foNotifyLastWrite}, 1}),
    testsupport::rowName<RewriteCase>);

TEST_F(FileNotificationTest, StartAndStopManyTimesLeaveNoThreadOrDescriptor) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "title"));
    watcher_.setFileName(title);
    watcher_.Start(); // first use may set up process-wide things; count after it
    watcher_.Stop();
    const int threads = testsupport::threadCount();
    const int descriptors = testsupport::descriptorCount();
    for (int i = 0; i < 200; ++i) {
        watcher_.Start();
        ASSERT_TRUE(watcher_.Active()) << "round " << i;
        watcher_.Start(); // a second start while active adds no worker
        ASSERT_EQ(testsupport::threadCount(), threads + 1) << "round " << i;
        watcher_.Stop();
        ASSERT_FALSE(watcher_.Active()) << "round " << i;
        watcher_.Stop(); // stopping a stopped component is harmless
    }
    EXPECT_TRUE(waitUntil([&] { return testsupport::threadCount() == threads; }));
    EXPECT_EQ(testsupport::descriptorCount(), descriptors);
}

TEST_F(FileNotificationTest, DestroyingAnActiveWatcherEndsItsWorker) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "title"));
    const int threads = testsupport::threadCount();
    const int descriptors = testsupport::descriptorCount();
    {
        TFileNotification local;
        local.setFileName(title);
        local.Start();
        ASSERT_TRUE(local.Active());
        ASSERT_TRUE(appendBytes(title, "!")); // leaves a merge timer armed at destruction
    }
    processEventsFor(kQuietMs / 2);
    EXPECT_TRUE(waitUntil([&] { return testsupport::threadCount() == threads; }));
    EXPECT_EQ(testsupport::descriptorCount(), descriptors);
}

TEST_F(FileNotificationTest, LosingTheWatchedFolderEndsTheWorkerQuietly) {
    const QByteArray sub = path("station");
    ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
    const QByteArray title = sub + "/Ondaline.txt";
    ASSERT_TRUE(writeBytes(title, "title"));
    const int threads = testsupport::threadCount();
    watchFile(title);
    ASSERT_EQ(::unlink(title.constData()), 0);
    ASSERT_EQ(::rmdir(sub.constData()), 0);
    EXPECT_TRUE(waitUntil([&] { return !watcher_.Active(); }));
    EXPECT_TRUE(waitUntil([&] { return testsupport::threadCount() == threads; })) << "the worker still runs";
    expectEvents(1); // the file's disappearance still reached the owner

    // The folder comes back: a new start watches it again.
    ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
    watcher_.Stop();
    watchFile(title);
    ASSERT_TRUE(writeBytes(title, "new"));
    expectEvents(2);
}

// Watches that cannot be set up: Start returns without watching, and nothing ever comes.
struct UnwatchableCase {
    const char* name;
    std::function<void(TFileNotification&, const QByteArray& folder)> arm;
};

class UnwatchableTest : public FileNotificationTest, public ::testing::WithParamInterface<UnwatchableCase> {};

TEST_P(UnwatchableTest, StaysInactiveAndSilent) {
    ASSERT_EQ(::mkfifo(path("fifo").constData(), 0644), 0);
    ASSERT_TRUE(writeBytes(path("plain.txt"), "x"));
    GetParam().arm(watcher_, folder_);
    watcher_.Start();
    EXPECT_FALSE(watcher_.Active());
    ASSERT_EQ(::mkdir(path("missing").constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(path("missing/Ondaline.txt"), "x"));
    ASSERT_TRUE(writeBytes(path("plain.txt"), "changed"));
    expectEvents(0);
    EXPECT_FALSE(watcher_.Active());
    watcher_.Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwatchableTest,
    ::testing::Values(
        UnwatchableCase{"EmptyFileName", [](TFileNotification& w, const QByteArray&) { w.setFileName(""); }},
        UnwatchableCase{"FileInMissingFolder",
                        [](TFileNotification& w, const QByteArray& f) { w.setFileName(f + "/missing/Ondaline.txt"); }},
        UnwatchableCase{"NameWithoutFolder", [](TFileNotification& w, const QByteArray&) { w.setFileName("a.txt"); }},
        UnwatchableCase{"DirectoryIsAFile",
                        [](TFileNotification& w, const QByteArray& f) { w.setDirectory(f + "/plain.txt"); }},
        UnwatchableCase{"DirectoryIsAFifo",
                        [](TFileNotification& w, const QByteArray& f) { w.setDirectory(f + "/fifo"); }},
        UnwatchableCase{"NoOptionLeftForAFile",
                        [](TFileNotification& w, const QByteArray& f) {
                            w.setOptions({foNotifyDirname, foNotifySecurity});
                            w.setFileName(f + "/plain.txt");
                        }}),
    testsupport::rowName<UnwatchableCase>);

// Odd but legal things to be asked to watch: each is watched without harm (a FIFO is never opened, so
// nothing blocks) and a change of it raises one event.
struct OddTargetCase {
    const char* name;
    QByteArray target; // entry of the temporary folder to watch
    std::function<bool(const QByteArray& path)> create;
    std::function<bool(const QByteArray& path)> change;
};

bool removePath(const QByteArray& path) {
    return ::remove(path.constData()) == 0;
}

bool writeX(const QByteArray& path) {
    return writeBytes(path, "x");
}

class OddTargetTest : public FileNotificationTest, public ::testing::WithParamInterface<OddTargetCase> {};

TEST_P(OddTargetTest, IsWatchedWithoutHarm) {
    const QByteArray target = path(GetParam().target);
    ASSERT_TRUE(GetParam().create(target));
    watchFile(target);
    ASSERT_TRUE(GetParam().change(target));
    expectEvents(1);
    ::remove(target.constData()); // QTemporaryDir cannot remove names that are not UTF-8
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OddTargetTest,
    ::testing::Values(
        // A folder leaving is not a file name change; a file taking its place is.
        OddTargetCase{"AFolder", "Ondaline.txt", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755) == 0; },
                      [](const QByteArray& p) { return ::rmdir(p.constData()) == 0 && writeX(p); }},
        OddTargetCase{"AFifo", "title.fifo", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0644) == 0; },
                      removePath},
        OddTargetCase{"SpacesQuotesAndLatin1Bytes", "No\xebl \"\xe0\" l'\xe9t\xe9.txt", writeX,
                      [](const QByteArray& p) { return appendBytes(p, "y"); }},
        OddTargetCase{"AnUnreadableFile", "locked.txt",
                      [](const QByteArray& p) { return writeX(p) && ::chmod(p.constData(), 0) == 0; }, removePath}),
    testsupport::rowName<OddTargetCase>);

TEST_F(FileNotificationTest, UnreadableFolderCannotBeWatchedWithoutRoot) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder whatever its mode";
    const QByteArray locked = path("locked");
    ASSERT_EQ(::mkdir(locked.constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(locked + "/Ondaline.txt", "x"));
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    watcher_.setFileName(locked + "/Ondaline.txt");
    watcher_.Start();
    EXPECT_FALSE(watcher_.Active());
    ASSERT_EQ(::chmod(locked.constData(), 0755), 0);
}

// A whole folder: every change of a watched kind counts, in subfolders only when Subtree is on.
struct FolderCase {
    const char* name;
    bool subtree;
    int expectedEvents;
};

class FolderModeTest : public FileNotificationTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderModeTest, ChangesInSubfoldersFollowSubtree) {
    ASSERT_EQ(::mkdir(path("sub").constData(), 0755), 0);
    watcher_.setDirectory(folder_);
    watcher_.setSubtree(GetParam().subtree);
    watcher_.Start();
    ASSERT_TRUE(watcher_.Active());
    ASSERT_TRUE(writeBytes(path("sub/new.txt"), "x"));
    expectEvents(GetParam().expectedEvents);
    const int before = events_;
    ASSERT_TRUE(writeBytes(path("top.txt"), "x"));
    expectEvents(before + 1);
}

INSTANTIATE_TEST_SUITE_P(Subtree, FolderModeTest,
                         ::testing::Values(FolderCase{"Off", false, 0}, FolderCase{"On", true, 1}),
                         testsupport::rowName<FolderCase>);

TEST(FileNotificationProperties, DirectoryAndFileNameClearEachOtherOnlyWhenChanged) {
    TFileNotification watcher;
    EXPECT_EQ(watcher.Options(), (TFileNotifyOptions{foNotifyFilename, foNotifyDirname, foNotifyLastWrite}));
    EXPECT_FALSE(watcher.Subtree());
    watcher.setFileName("/srv/a.txt");
    watcher.setDirectory("/srv");
    EXPECT_EQ(watcher.Directory(), "/srv");
    EXPECT_TRUE(watcher.FileName().isEmpty());
    watcher.setFileName("/srv/a.txt");
    EXPECT_TRUE(watcher.Directory().isEmpty());
    watcher.setDirectory(""); // same value as now: FileName stays
    EXPECT_EQ(watcher.FileName(), "/srv/a.txt");
    watcher.setFileName("/srv/a.txt");
    EXPECT_EQ(watcher.FileName(), "/srv/a.txt");
    watcher.setFileName("/srv/A.txt"); // the comparison is case-sensitive
    EXPECT_EQ(watcher.FileName(), "/srv/A.txt");
}

TEST(FileNotificationProperties, FilterIsTheSumOfTheOptionFlags) {
    EXPECT_EQ((TFileNotifyOptions{foNotifyFilename, foNotifySize, foNotifyCreation}).filter(), 0x49u);
    EXPECT_EQ((TFileNotifyOptions{foNotifyDirname, foNotifyLastWrite, foNotifySecurity}).filter(), 0x112u);
    EXPECT_EQ((TFileNotifyOptions{foNotifyAttributes, foNotifyLastAccess}).filter(), 0x24u);
    EXPECT_EQ(TFileNotifyOptions{}.filter(), 0u);
}

} // namespace

namespace {

// Healing: a watch whose folder is missing or goes away comes back with the folder.
class HealingTest : public FileNotificationTest {
protected:
    void SetUp() override {
        FileNotificationTest::SetUp();
        watcher_.setOptions(kMainWindowOptions);
        watcher_.setRecovery(true);
        watcher_.setRecoveryInterval(50);
    }
    QByteArray share() const { return path("share"); }
    QByteArray title() const { return share() + "/Ondaline.txt"; }
};

TEST_F(HealingTest, AFolderMissingAtStartIsWaitedForAndItsFileReadWhenItComes) {
    watcher_.setFileName(title());
    watcher_.Start();
    EXPECT_FALSE(watcher_.Active());
    processEventsFor(200);
    EXPECT_EQ(events_, 0);
    ASSERT_EQ(::mkdir(share().constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(title(), "back"));
    EXPECT_TRUE(waitUntil([&] { return watcher_.Active() && events_ >= 1; }));
    const int before = events_;
    ASSERT_TRUE(appendBytes(title(), " again"));
    expectEvents(before + 1);
}

TEST_F(HealingTest, AFolderDeletedAndMadeAgainIsWatchedAgain) {
    ASSERT_EQ(::mkdir(share().constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(title(), "first"));
    watchFile(title());
    ASSERT_TRUE(QDir(QFile::decodeName(share())).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return !watcher_.Active(); }));
    // Replaced by a file of the same name: still nothing to watch, and no harm.
    ASSERT_TRUE(writeBytes(share(), "not a folder"));
    processEventsFor(200);
    EXPECT_FALSE(watcher_.Active());
    ASSERT_EQ(::unlink(share().constData()), 0);
    ASSERT_EQ(::mkdir(share().constData(), 0755), 0);
    ASSERT_TRUE(waitUntil([&] { return watcher_.Active(); }));
    const int before = events_;
    ASSERT_TRUE(writeBytes(title(), "second"));
    EXPECT_TRUE(waitUntil([&] { return events_ > before; }));
}

TEST_F(HealingTest, StopEndsTheWaitAndWithoutHealingNothingComesBack) {
    watcher_.setFileName(title());
    watcher_.Start();
    watcher_.Stop();
    ASSERT_EQ(::mkdir(share().constData(), 0755), 0);
    processEventsFor(300);
    EXPECT_FALSE(watcher_.Active());

    TFileNotification plain;
    plain.setFileName(path("elsewhere/Ondaline.txt"));
    plain.Start();
    ASSERT_EQ(::mkdir(path("elsewhere").constData(), 0755), 0);
    processEventsFor(300);
    EXPECT_FALSE(plain.Active());
    EXPECT_EQ(events_, 0);
}

} // namespace
