// The per-installation data folder and the settings file name, on real folders.

#include "app/dossier_donnees.h"
#include "support/env_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row checks all three helpers on one path. Only the last dot-suffix of the file name is
// dropped, so "my.prog.bin" gives "my.prog", and a dot in a folder name such as "v1.2" never
// counts.
TEST(FileNamesTest, FolderNameAndSettingsFileOfAnExecutable) {
    struct Case {
        QByteArray executable;
        QByteArray folder;
        QByteArray name;
        QByteArray settings;
    };
    const Case cases[] = {
        {"/opt/odl/ondaline-plugin-rds", "/opt/odl/", "ondaline-plugin-rds", "D/ondaline-plugin-rds.ini"},
        {"/opt/odl/Abc.exe", "/opt/odl/", "Abc", "D/Abc.ini"},
        {"/opt/odl/my.prog.bin", "/opt/odl/", "my.prog", "D/my.prog.ini"},
        {"/opt/v1.2/prog", "/opt/v1.2/", "prog", "D/prog.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOf(c.executable), c.folder);
        EXPECT_EQ(NameWithoutExtension(c.executable), c.name);
        // The given prefix is joined as is to the bare name and ".ini", so "D/" plus "Abc" gives
        // "D/Abc.ini".
        EXPECT_EQ(SettingsPath("D/", c.executable), c.settings);
    }
}

TEST(InstallationCodeTest, NamedAfterTheLongUpperCasedFolder) {
    // zlib's CRC-32 of "/USR/SHARE/".
    EXPECT_EQ(InstallationCode("/usr/share/"), "CC216DC2");
    // The ".." is resolved before the code is computed, so both spellings give one code.
    EXPECT_EQ(InstallationCode("/usr/lib/../share/"), "CC216DC2");
    // A folder that does not exist yields the all-zero code.
    EXPECT_EQ(InstallationCode("/no/such/folder/"), "00000000");

    QTemporaryDir dir;
    const QByteArray real = QFile::encodeName(dir.path()) + "/Installed/";
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(real)));
    ASSERT_TRUE(QFile::link(QFile::decodeName(real), dir.filePath("link")));
    // A link shares the code of the folder it points to, while the parent folder gets another
    // code.
    EXPECT_EQ(InstallationCode(QFile::encodeName(dir.path()) + "/link/"), InstallationCode(real));
    EXPECT_NE(InstallationCode(real), InstallationCode(QFile::encodeName(dir.path()) + "/"));
}

TEST(DossierDonneesTest, UnderTheApplicationDataFolderWithFallbackToTheProgramFolder) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    EnvGuard env;
    env.set("XDG_CONFIG_HOME", base + "/config");
    const QByteArray folder = ComputeDataFolder("/usr/share/");
    // The last segment is the code of "/usr/share/" checked in the previous test, placed under
    // XDG_CONFIG_HOME and the application name.
    EXPECT_EQ(folder, base + "/config/Ondaline Plugin RDS/CC216DC2/");

    // Created with its parents.
    EXPECT_EQ(PrepareDataFolder(folder, "/opt/odl/"), folder);
    EXPECT_TRUE(QDir(QFile::decodeName(folder)).exists());

    // Impossible to create (a file stands where a folder should be): the program's folder instead.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The plain file blocks every folder below it, so the second argument comes back.
    EXPECT_EQ(PrepareDataFolder(base + "/file/Ondaline Plugin RDS/CC216DC2/", "/opt/odl/"), "/opt/odl/");
}

} // namespace
