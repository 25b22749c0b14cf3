// Package ownership and removal rights on this machine's real package database and files.

#include "platform/package_owner.h"

#include "support/files.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::owningPackage;
using platform::userMayRemove;

// Each row gives a path and the package expected to own it, empty when none does; the real package
// database is queried, so the test is skipped where dpkg-query is absent.
TEST(PackageOwnerTest, AFileOfAPackageNamesItAndAnyOtherPathNamesNone) {
    if (QStandardPaths::findExecutable("dpkg-query").isEmpty()) GTEST_SKIP() << "dpkg-query is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The hand-made file sits in a fresh temporary folder, so no package can own it even though
    // its name looks like one a package would install.
    const QByteArray byHand = QFile::encodeName(dir.path()) + "/ondaline-plugin-rds";
    ASSERT_TRUE(testsupport::writeBytes(byHand, "program"));
    struct Row {
        const char* name;
        QByteArray path;
        QByteArray package;
    };
    const Row rows[] = {
        {"a package's file", "/usr/bin/dpkg-query", "dpkg"},
        // dpkg also lists the diversion of /bin/sh: only the owner counts.
        {"a diverted file", "/bin/sh", "dash"},
        {"a copy installed by hand", byHand, ""},
        // dpkg takes its argument as a pattern: a path that only matches one is no package's.
        {"a pattern", "/usr/bin/dpkg-quer?", ""},
        {"a missing file", "/opt/nowhere/ondaline-plugin-rds", ""},
        {"no path", "", ""},
    };
    // row.name goes into the failure message so a failing row can be told from the others.
    for (const Row& row : rows)
        EXPECT_EQ(owningPackage(row.path), row.package) << row.name;
}

// A file in a folder the user may write to may be removed, while a missing file and a relative
// path are refused.
TEST(PackageOwnerTest, TheUserMayRemoveAFileWhoseFolderHeMayWriteTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = folder + "/ondaline-plugin-rds";
    ASSERT_TRUE(testsupport::writeBytes(file, "program"));
    EXPECT_TRUE(userMayRemove(file));
    EXPECT_FALSE(userMayRemove(folder + "/missing"));
    EXPECT_FALSE(userMayRemove("relative"));
}

TEST(PackageOwnerTest, AFileInAFolderTheUserMayNotWriteToIsNotHisToRemoveWithoutRoot) {
    // Root passes the folder write check whatever the mode bits are, so the 0555 case could not
    // fail for it.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to any folder";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = folder + "/ondaline-plugin-rds";
    ASSERT_TRUE(testsupport::writeBytes(file, "program"));
    // 0555 takes write permission off the folder only; the file itself is untouched, yet removing
    // it must be refused.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    EXPECT_FALSE(userMayRemove(file));
    // Restoring 0755 shows that the answer follows the folder mode, and lets QTemporaryDir delete
    // the file and folder afterwards.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_TRUE(userMayRemove(file));
}

} // namespace
