// The file operations of the installation on real files: exclusive new files, removals that touch only
// what they name, folders made with their parents.

#include "platform/files.h"
#include "support/small_tmpfs.h"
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

namespace {

QByteArray contentsOf(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool isLink(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A link placed where a settings or journal file should be, to a file or nowhere: neither kind of write goes
// through it, and neither the link nor its target changes.
TEST_F(FilesTest, WritesRefuseASymbolicLinkInTheFilesPlace) {
    ASSERT_TRUE(replaceFile(at("victim"), "precious"));
    ASSERT_EQ(::symlink(at("victim").constData(), at("to-file").constData()), 0);
    ASSERT_EQ(::symlink(at("created-elsewhere").constData(), at("dangling").constData()), 0);
    for (const QByteArray& link : {at("to-file"), at("dangling")}) {
        EXPECT_FALSE(replaceFile(link, "attack")) << link.constData();
        EXPECT_FALSE(appendToFile(link, "attack")) << link.constData();
        EXPECT_TRUE(isLink(link)) << link.constData();
    }
    EXPECT_EQ(contentsOf(at("victim")), "precious");
    EXPECT_FALSE(pathExists(at("created-elsewhere")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3);
}

TEST_F(FilesTest, AppendsMakeTheFileThenAddToIt) {
    ASSERT_TRUE(appendToFile(at("journal.txt"), "one\n"));
    ASSERT_TRUE(appendToFile(at("journal.txt"), "two\n"));
    EXPECT_EQ(contentsOf(at("journal.txt")), "one\ntwo\n");
    EXPECT_FALSE(appendToFile(at("missing/journal.txt"), "x"));
    EXPECT_FALSE(appendToFile(at(""), "x")); // the folder itself
}

// On a full disk an append leaves the file as it was, without a cut line; the replacement of a file leaves
// the old contents whole and no temporary file; both work again once there is room.
TEST_F(FilesTest, AFullDiskLeavesFilesWholeAndWritesWorkOnceThereIsRoom) {
    testsupport::SmallTmpfs disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.mountError().constData();
    const QByteArray settings = disk.path() + "/reglages.ini";
    const QByteArray journal = disk.path() + "/journal.txt";
    ASSERT_TRUE(replaceFile(settings, "[COM]\r\nPort=COM1\r\n"));
    ASSERT_TRUE(appendToFile(journal, "first\n"));
    // Two pages left: the writes below go in part before the disk refuses the rest.
    ASSERT_TRUE(disk.fill(8192));

    EXPECT_FALSE(replaceFile(settings, "[COM]\r\nPort=COM2\r\n" + QByteArray(65536, ';')));
    EXPECT_FALSE(appendToFile(journal, QByteArray(65536, 'x') + '\n'));
    EXPECT_EQ(contentsOf(settings), "[COM]\r\nPort=COM1\r\n");
    EXPECT_EQ(contentsOf(journal), "first\n");
    EXPECT_EQ(QDir(QFile::decodeName(disk.path())).entryList(QDir::Files | QDir::Hidden).size(), 3);

    disk.release();
    EXPECT_TRUE(replaceFile(settings, "[COM]\r\nPort=COM2\r\n"));
    EXPECT_TRUE(appendToFile(journal, "second\n"));
    EXPECT_EQ(contentsOf(settings), "[COM]\r\nPort=COM2\r\n");
    EXPECT_EQ(contentsOf(journal), "first\nsecond\n");
}

} // namespace
