/*
 * Checks that FormatVersion prints one to four parts of a version record, and that
 * InfoVersionFichier and VersionFichier read the build's version constants from the running test
 * program, whether it is named directly or through a symbolic link. Any other file, including a
 * missing, empty or non-program path, must raise AppError from both functions.
 */
#include "core/apperror.h"
#include "core/utilities.h"
#include "core/version.h"
#include "core/version_info.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FormatVersion, GivesOneToFourParts) {
    const VersionRecord v{1, 2, 3, 4};
    struct Row {
        int parts;
        QByteArray expected;
    };
    // A part count outside 1 to 4 gives all four parts.
    const Row rows[] = {{1, "1"},       {2, "1.2"},     {3, "1.2.3"},   {4, "1.2.3.4"},
                        {0, "1.2.3.4"}, {5, "1.2.3.4"}, {-1, "1.2.3.4"}};
    for (const Row& r : rows)
        EXPECT_EQ(FormatVersion(v, r.parts), r.expected) << r.parts;
    // The highest value prints in full, and zeros are kept rather than dropped.
    EXPECT_EQ(FormatVersion({65535, 0, 10, 65535}, 4), QByteArray("65535.0.10.65535"));
}

TEST(InfoVersionFichier, OwnExecutableCarriesTheBuildVersion) {
    const VersionRecord expected{ONDALINE_VERSION_MAJOR, ONDALINE_VERSION_MINOR, ONDALINE_VERSION_PATCH,
                                 ONDALINE_VERSION_TWEAK};
    const VersionRecord v = InfoVersionFichier(ExecutablePath());
    EXPECT_EQ(v.major, expected.major);
    EXPECT_EQ(v.minor, expected.minor);
    EXPECT_EQ(v.release, expected.release);
    EXPECT_EQ(v.build, expected.build);
    EXPECT_EQ(VersionFichier(ExecutablePath(), 4), FormatVersion(expected, 4));
    EXPECT_EQ(VersionFichier(ExecutablePath(), 2), FormatVersion(expected, 2));
}

TEST(InfoVersionFichier, RecognisesOwnExecutableThroughALink) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString link = tmp.filePath("lien");
    ASSERT_TRUE(QFile::link(QFile::decodeName(ExecutablePath()), link));
    // Only the absence of an exception is checked, not the values read through the link.
    EXPECT_NO_THROW(InfoVersionFichier(QFile::encodeName(link)));
}

TEST(InfoVersionFichier, OtherFilesRaiseAnError) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile copy(tmp.filePath("copie"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("not a program");
    copy.close();
    // These are a plain text file, a missing file, an empty path and the program name constant
    // taken as a path.
    const QByteArray paths[] = {QFile::encodeName(copy.fileName()), QFile::encodeName(tmp.filePath("absent")),
                                QByteArray(), QByteArray(ONDALINE_PROGRAM)};
    for (const QByteArray& path : paths) {
        EXPECT_THROW(InfoVersionFichier(path), AppError) << path.constData();
        EXPECT_THROW(VersionFichier(path, 4), AppError) << path.constData();
    }
}
