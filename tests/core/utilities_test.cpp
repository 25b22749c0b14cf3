/*
 * Checks the byte-string and path helpers against tables of inputs and expected results. Text
 * routines work on raw bytes, so rows include NUL bytes and bytes that are not valid UTF-8. Path
 * resolution runs on real files, folders and symbolic links built in a temporary folder. Folder
 * lookups are driven by environment variables that an EnvGuard sets for each table row separately.
 * Temporary paths are canonicalised before use so they can be compared with the fully resolved
 * paths the routines return.
 */
#include "core/utilities.h"

#include "support/env_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// canonicalFilePath resolves any link in the temporary folder's own location, so expected values
// match resolved results; encodeName gives the local 8-bit bytes the routines take.
QByteArray canonicalTempPath(const QTemporaryDir& dir) {
    return QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath());
}

// Written with the path's own bytes: QFile would not keep a name that is not valid UTF-8.
void writeFile(const QByteArray& path, const QByteArray& bytes) {
    std::FILE* file = std::fopen(path.constData(), "wb");
    // A fatal assertion inside a void helper only leaves writeFile; the calling test goes on, and
    // its later checks fail instead.
    ASSERT_NE(file, nullptr) << path.constData();
    EXPECT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    std::fclose(file);
}

// The recursive definition, kept literal, to check the iterative routine against.
QByteArray replaceRecursively(const QByteArray& search, const QByteArray& replacement, const QByteArray& subject) {
    // An empty search is treated as absent: indexOf would find it at 0, and the recursion on
    // mid(0) would never end.
    const qsizetype p = search.isEmpty() ? -1 : subject.indexOf(search);
    if (p < 0) return subject;
    // Only the text after the match is searched again, never the replacement, which makes matches
    // left to right and non-overlapping: "aa" to "a" in "aaa" gives "" + "a" + recurse("a"), that
    // is "aa".
    return subject.left(p) + replacement + replaceRecursively(search, replacement, subject.mid(p + search.size()));
}

} // namespace

// Counts are in bytes: a count above the size gives the whole string, zero or a negative count
// gives an empty one, and the accented row with n = 1 keeps a single byte at each end.
TEST(ChaineGaucheDroite, CountsBytesAndClampsTheCount) {
    struct Row {
        QByteArray s;
        qsizetype n;
        QByteArray left, right;
    };
    const Row rows[] = {
        {"abc", 5, "abc", "abc"},
        {"abc", 3, "abc", "abc"},
        {"abc", 2, "ab", "bc"},
        {"abc", 0, "", ""},
        {"abc", -4, "", ""},
        {"", 3, "", ""},
        {"\xE9t\xE9", 1, "\xE9", "\xE9"},
        {QByteArray("a\0b", 3), 2, QByteArray("a\0", 2), QByteArray("\0b", 2)},
    };
    for (const Row& r : rows) {
        // Hex is printed because constData would stop at an embedded NUL and may not be readable
        // text.
        EXPECT_EQ(ChaineGauche(r.s, r.n), r.left) << r.s.toHex().constData() << " " << r.n;
        EXPECT_EQ(ChaineDroite(r.s, r.n), r.right) << r.s.toHex().constData() << " " << r.n;
    }
}

// In the first row each "&" becomes "&&", and the inserted ampersands are not searched again, so
// "A&B&&C" gives "A&&B&&&&C".
TEST(RemplacerTout, ReplacesLeftToRightWithoutRescanning) {
    struct Row {
        QByteArray search, replacement, subject, expected;
    };
    const Row rows[] = {
        {"&", "&&", "A&B&&C", "A&&B&&&&C"},
        {"\xE9", "e", "\xC9t\xE9 \xE9", "\xC9te e"}, // exact comparison: the capital stays
        {"", "x", "abc", "abc"},                     // an empty search text is never found
        {"__", "_", "a____b", "a__b"},               // one pass only: callers repeat for a fixed point
        {"aa", "a", "aaa", "aa"},                    // occurrences do not overlap
        {"ab", "abab", "abab", "abababab"},          // the replacement is never searched again
        {"x", "", "xaxbx", "ab"},
        {"abc", "z", "ab", "ab"},
        {"b", "B", "", ""},
        {QByteArray("\0", 1), "0", QByteArray("a\0b\0", 4), "a0b0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RemplacerTout(r.search, r.replacement, r.subject), r.expected) << r.subject.constData();
    // One pass from the left: "--" at offset 1 is removed, then the first two dashes of "---",
    // leaving "ab-c".
    EXPECT_EQ(SupprimerTout("--", "a--b---c"), QByteArray("ab-c"));
}

TEST(RemplacerTout, AgreesWithTheRecursiveDefinitionOnRandomTexts) {
    // A fixed seed makes every run draw the same 3000 cases, so a failure reproduces.
    std::mt19937 rng(20240611);
    auto randomText = [&](int maxLength) {
        std::uniform_int_distribution<int> length(0, maxLength), letter(0, 2);
        QByteArray s;
        for (int i = length(rng); i > 0; --i)
            s.append("ab_"[letter(rng)]);
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const QByteArray search = randomText(3), replacement = randomText(4), subject = randomText(40);
        // ASSERT stops at the first disagreement instead of reporting thousands.
        ASSERT_EQ(RemplacerTout(search, replacement, subject), replaceRecursively(search, replacement, subject))
            << search.constData() << " -> " << replacement.constData() << " in " << subject.constData();
    }
}

TEST(CheminLong, ResolvesExistingPathsAndRejectsMissingOnes) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray root = canonicalTempPath(tmp);
    ASSERT_TRUE(QDir(QFile::decodeName(root)).mkpath("dossier/sous"));
    writeFile(root + "/dossier/fichier.txt", "x");
    writeFile(root + "/\xE9t\xE9.txt", "x"); // names are bytes, not necessarily valid UTF-8
    ASSERT_TRUE(QFile::link(QFile::decodeName(root + "/dossier"), QFile::decodeName(root + "/lien")));
    // A link to a target that does not exist checks that a dead link resolves to an empty result.
    ASSERT_TRUE(QFile::link(QFile::decodeName(root + "/absent"), QFile::decodeName(root + "/lien_mort")));

    struct Row {
        QByteArray path, expected;
    };
    // Rows expect "." and ".." removed, links followed, a trailing separator on a folder reduced
    // to one, and an empty result for missing paths, a file treated as a folder, empty input or an
    // embedded NUL.
    const Row rows[] = {
        {root + "/dossier/fichier.txt", root + "/dossier/fichier.txt"},
        {root + "/dossier", root + "/dossier"},
        {root + "/dossier/", root + "/dossier/"}, // one trailing separator kept for a folder given with one
        {root + "/dossier//", root + "/dossier/"},
        {root + "/dossier/sous/../fichier.txt", root + "/dossier/fichier.txt"},
        {root + "/./dossier/./sous", root + "/dossier/sous"},
        {root + "/lien/fichier.txt", root + "/dossier/fichier.txt"},
        {root + "/lien/", root + "/dossier/"},
        {root + "/\xE9t\xE9.txt", root + "/\xE9t\xE9.txt"},
        {"/", "/"},
        {root + "/absent", ""},
        {root + "/absent/", ""},
        {root + "/lien_mort", ""},
        {root + "/dossier/fichier.txt/", ""}, // a file is not a folder
        {"", ""},
        {root + "/dossier" + QByteArray(1, '\0') + "/x", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheminLong(r.path), r.expected) << r.path.constData();
}

TEST(CheminLong, MakesRelativePathsAbsolute) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString previous = QDir::currentPath();
    // The relative name is resolved against the process's current folder, so it is moved into the
    // temporary one.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    writeFile("relatif.txt", "x");
    const QByteArray result = CheminLong("relatif.txt");
    // Restored before checking, so a failed expectation does not leave the process in a folder the
    // QTemporaryDir deletes on exit.
    QDir::setCurrent(previous);
    EXPECT_EQ(result, canonicalTempPath(tmp) + "/relatif.txt");
}

TEST(CheminLong, HandlesPathsLongerThanTheOldBufferLimit) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QByteArray path = canonicalTempPath(tmp);
    // Fifty-byte components are added until the path reaches at least 600 bytes.
    while (path.size() < 600)
        path += "/" + QByteArray(50, 'd');
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(path)));
    // The trailing separator on the long folder path must survive resolution.
    EXPECT_EQ(CheminLong(path + "/"), path + "/");
}

TEST(DossierSpecial, FollowsTheFreedesktopVariables) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray home = canonicalTempPath(tmp) + "/maison";
    const QByteArray elsewhere = canonicalTempPath(tmp) + "/ailleurs";

    struct Row {
        const char* what;
        std::optional<QByteArray> configHome, dataHome;
        int id;
        QByteArray expected;
    };
    // Rows expect a trailing separator in every case, the HOME-based default when the variable is
    // absent, empty or relative, and "/" for ids not handled.
    const Row rows[] = {
        {"config from env", elsewhere + "/cfg", std::nullopt, 26, elsewhere + "/cfg/"},
        {"config env with slash", elsewhere + "/cfg/", std::nullopt, 26, elsewhere + "/cfg/"},
        {"config default", std::nullopt, std::nullopt, 26, home + "/.config/"},
        {"config empty env", QByteArray(), std::nullopt, 26, home + "/.config/"},
        {"config relative env ignored", QByteArray("rel/cfg"), std::nullopt, 26, home + "/.config/"},
        {"menu from env", std::nullopt, elsewhere + "/data", 2, elsewhere + "/data/applications/"},
        {"menu default", std::nullopt, std::nullopt, 2, home + "/.local/share/applications/"},
        {"menu relative env ignored", std::nullopt, QByteArray("data"), 2, home + "/.local/share/applications/"},
        {"unknown id 0", std::nullopt, std::nullopt, 0, "/"},
        {"unknown id 5", std::nullopt, std::nullopt, 5, "/"},
        {"unknown id -1", std::nullopt, std::nullopt, -1, "/"},
    };
    for (const Row& r : rows) {
        // The guard is created for each row, so one row's variables are its own and do not carry
        // over to the next.
        EnvGuard env;
        env.set("HOME", home);
        env.set("XDG_CONFIG_HOME", r.configHome);
        env.set("XDG_DATA_HOME", r.dataHome);
        EXPECT_EQ(DossierSpecial(r.id), r.expected) << r.what;
    }
}

TEST(DossierSpecial, DesktopComesFromUserDirsThenEnvironmentThenHome) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray base = canonicalTempPath(tmp);
    const QByteArray home = base + "/maison";
    const QByteArray config = base + "/cfg";
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(config)));

    struct Row {
        const char* what;
        std::optional<QByteArray> userDirs; // contents of user-dirs.dirs, nullopt: no file
        std::optional<QByteArray> envDesktop;
        QByteArray expected;
    };
    // Rows expect "$HOME" expanded, escaped quotes undone, the last assignment in the file used, a
    // relative value ignored, then XDG_DESKTOP_DIR, then HOME plus "/Desktop/".
    const Row rows[] = {
        {"home-relative", QByteArray("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"),
         std::nullopt, home + "/Bureau/"},
        {"absolute", QByteArray("XDG_DOWNLOAD_DIR=\"$HOME/T\"\nXDG_DESKTOP_DIR=\"/srv/bureau\"\n"),
         QByteArray("/ignored"), "/srv/bureau/"},
        {"escaped quote and last one wins",
         QByteArray("XDG_DESKTOP_DIR=\"$HOME/a\"\nXDG_DESKTOP_DIR=\"$HOME/Mon \\\"Bureau\\\"\"\n"), std::nullopt,
         home + "/Mon \"Bureau\"/"},
        {"home itself", QByteArray("XDG_DESKTOP_DIR=\"$HOME\"\n"), std::nullopt, home + "/"},
        {"relative value ignored", QByteArray("XDG_DESKTOP_DIR=\"Bureau\"\n"), std::nullopt, home + "/Desktop/"},
        {"file without the key, env set", QByteArray("XDG_MUSIC_DIR=\"$HOME/M\"\n"), base + "/envdesk",
         base + "/envdesk/"},
        {"no file, env set", std::nullopt, base + "/envdesk", base + "/envdesk/"},
        {"no file, no env", std::nullopt, std::nullopt, home + "/Desktop/"},
    };
    for (const Row& r : rows) {
        // The file left by the previous row is removed first, so rows without one really have
        // none.
        QFile::remove(QFile::decodeName(config + "/user-dirs.dirs"));
        if (r.userDirs) writeFile(config + "/user-dirs.dirs", *r.userDirs);
        EnvGuard env;
        env.set("HOME", home);
        env.set("XDG_CONFIG_HOME", config);
        env.set("XDG_DESKTOP_DIR", r.envDesktop);
        EXPECT_EQ(DossierSpecial(25), r.expected) << r.what;
    }
}

TEST(DossierTemporaire, ComesFromTmpdirAndEndsWithASeparator) {
    struct Row {
        std::optional<QByteArray> tmpdir;
        QByteArray expected;
    };
    const Row rows[] = {{QByteArray("/var/tmp/x"), "/var/tmp/x/"},
                        {QByteArray("/var/tmp/x/"), "/var/tmp/x/"},
                        {std::nullopt, "/tmp/"},
                        {QByteArray("relative"), "/tmp/"}};
    // TMPDIR is used when absolute, with a separator added; when it is missing or relative,
    // "/tmp/" is used.
    for (const Row& r : rows) {
        EnvGuard env;
        env.set("TMPDIR", r.tmpdir);
        EXPECT_EQ(DossierTemporaire(), r.expected);
    }
}

TEST(ExecutablePath, IsTheRunningProgram) {
    const QByteArray path = ExecutablePath();
    ASSERT_TRUE(path.startsWith('/')) << path.constData();
    EXPECT_EQ(QFileInfo(QFile::decodeName(path)).fileName(), QStringLiteral("test_core"));
    // An unchanged CheminLong result shows the path is already absolute and fully resolved.
    EXPECT_EQ(CheminLong(path), path);
}
