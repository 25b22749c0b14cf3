// The file operations of the installation on real files: exclusive new files, removals that touch only
// what they name, folders made with their parents.

#include "platform/files.h"
#include "support/trap_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

class FilesTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray at(const QByteArray& name) const { return QFile::encodeName(dir.path()) + '/' + name; }
};

TEST_F(FilesTest, AUniqueFileIsNewPrivateAndNamedWithPrefixAndSuffix) {
    const QByteArray first = createUniqueFile(at(""), "uis", ".sh", "echo\n");
    const QByteArray second = createUniqueFile(at(""), "uis", ".sh", {});
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    const QByteArray name = first.mid(first.lastIndexOf('/') + 1);
    EXPECT_TRUE(name.startsWith("uis") && name.endsWith(".sh") && name.size() == 3 + 6 + 3) << name.constData();
    struct stat info {};
    ASSERT_EQ(::stat(first.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile f(QFile::decodeName(first));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "echo\n");
    // Nothing else was left in the folder (no placeholder beside the file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(createUniqueFile(at("missing"), "uis", ".sh", {}).isEmpty());
    EXPECT_TRUE(createUniqueFile(at(""), "../uis", ".sh", {}).isEmpty());
}

TEST_F(FilesTest, RemovalsTouchOnlyWhatTheyName) {
    ASSERT_TRUE(replaceFile(at("target"), "keep"));
    ASSERT_EQ(::symlink(at("target").constData(), at("link").constData()), 0);
    EXPECT_TRUE(removeFile(at("link")));
    EXPECT_FALSE(pathExists(at("link")));
    EXPECT_TRUE(pathExists(at("target")));
    EXPECT_TRUE(removeFile(at("never there")));

    ASSERT_EQ(::symlink(at("nowhere").constData(), at("dangling").constData()), 0);
    EXPECT_TRUE(pathExists(at("dangling")));

    const QByteArray folder = at(testsupport::trapName);
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_TRUE(replaceFile(folder + "/other", "x"));
    EXPECT_FALSE(removeEmptyFolder(folder));
    EXPECT_TRUE(pathExists(folder + "/other"));
    EXPECT_TRUE(removeFile(folder + "/other"));
    EXPECT_TRUE(removeEmptyFolder(folder + "/"));
    EXPECT_FALSE(pathExists(folder));
}

TEST_F(FilesTest, FoldersAreMadeWithTheirParents) {
    const QByteArray deep = at("a/" + testsupport::trapName + "/c/");
    EXPECT_TRUE(makeFolders(deep));
    EXPECT_TRUE(makeFolders(deep)); // already there
    struct stat info {};
    ASSERT_EQ(::stat(deep.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    ASSERT_TRUE(replaceFile(at("file"), "x"));
    EXPECT_FALSE(makeFolders(at("file/sub")));
}

} // namespace
