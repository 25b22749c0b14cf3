// The runtime folder on real folders: $XDG_RUNTIME_DIR is used only when nobody else may write to it; else a
// private folder under it, or the private folder in /tmp.

#include "platform/runtime_folder.h"

#include "support/env_guard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::userRuntimeFolder;

// Each test gets a fresh temporary folder whose run subfolder is set as XDG_RUNTIME_DIR through
// env_, then changes its mode or owner and checks which folder userRuntimeFolder picks.
class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        xdg_ = QFile::encodeName(dir_.path()) + "/run";
        ASSERT_EQ(::mkdir(xdg_.constData(), 0700), 0);
        env_.set("XDG_RUNTIME_DIR", xdg_);
    }
    // Expected private folder: the given folder plus a fixed name ending in the effective user id,
    // e.g. uid 1000 gives a name ending in -1000.
    QByteArray privateUnder(const QByteArray& folder) const {
        return folder + "/ondaline-plugin-rds-" + QByteArray::number(::geteuid());
    }
    // lstat rather than stat, so a symlink reports its own mode and not its target's; 07777 keeps
    // the permission, setuid, setgid and sticky bits, and mode_t(-1) for a missing path can never
    // equal 0700.
    static mode_t modeOf(const QByteArray& path) {
        struct stat st {};
        return ::lstat(path.constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }

    QTemporaryDir dir_;
    QByteArray xdg_;
    EnvGuard env_;
};

TEST_F(RuntimeFolderTest, AFolderClosedToOthersIsUsedAsItIs) {
    // 0755 lets others read and enter but not write, and the sticky bit of 01700 does not count,
    // so all three modes must leave the folder used unchanged.
    for (const mode_t mode : {mode_t(0700), mode_t(0755), mode_t(01700)}) {
        ASSERT_EQ(::chmod(xdg_.constData(), mode), 0);
        EXPECT_EQ(userRuntimeFolder(), xdg_) << std::oct << mode;
    }
}

TEST_F(RuntimeFolderTest, AFolderOthersMayWriteToGetsAPrivateFolderUnderIt) {
    // Any write bit for group or others, sticky or not, makes the folder shared; 0702 shows that
    // write for others alone is enough. Each time the private folder must exist with mode 0700.
    for (const mode_t mode : {mode_t(0777), mode_t(01777), mode_t(0770), mode_t(0702)}) {
        ASSERT_EQ(::chmod(xdg_.constData(), mode), 0);
        EXPECT_EQ(userRuntimeFolder(), privateUnder(xdg_)) << std::oct << mode;
        EXPECT_EQ(modeOf(privateUnder(xdg_)), mode_t(0700));
    }
}

TEST_F(RuntimeFolderTest, AnotherUsersFolderIsNotUsedDirectly) {
    // Only root can give a folder away; anyone else cannot make this case.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    // The folder keeps its 0700 mode, so only the changed ownership can make it refused.
    ASSERT_EQ(::chown(xdg_.constData(), 54321, 54321), 0);
    EXPECT_EQ(userRuntimeFolder(), privateUnder(xdg_));
}

// 01777 makes the folder like /tmp, where another user could create the private name first; a
// symlink to a 0700 folder is put there, and the expected answer is neither the link nor
// XDG_RUNTIME_DIR but the private folder in /tmp.
TEST_F(RuntimeFolderTest, APrivateFolderPlantedByAnotherUserOrAsALinkIsRefused) {
    ASSERT_EQ(::chmod(xdg_.constData(), 01777), 0);
    const QByteArray planted = privateUnder(xdg_);
    const QByteArray elsewhere = QFile::encodeName(dir_.path()) + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
    ASSERT_EQ(::symlink(elsewhere.constData(), planted.constData()), 0);
    const QByteArray folder = userRuntimeFolder();
    EXPECT_NE(folder, planted);
    EXPECT_NE(folder, xdg_);
    EXPECT_EQ(folder, privateUnder("/tmp"));
    // The link is removed first so that mkdir can make a real folder under the same name.
    ASSERT_EQ(::unlink(planted.constData()), 0);
    // Only root can chown, so for anyone else the test ends here.
    if (::geteuid() != 0) return;
    ASSERT_EQ(::mkdir(planted.constData(), 0700), 0);
    ASSERT_EQ(::chown(planted.constData(), 54321, 54321), 0);
    EXPECT_EQ(userRuntimeFolder(), privateUnder("/tmp"));
}

} // namespace
