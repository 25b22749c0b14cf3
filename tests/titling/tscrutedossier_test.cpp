// The folder scanner on real trees in a temporary folder: what it reports, in which order, and how the depth
// limit, the stop flag and odd folders are handled.

#include "titling/tscrutedossier.h"

#include "support/files.h"
#include "support/table.h"

#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using testsupport::writeBytes;

namespace {

using testsupport::operator<<;

// Records every report as "F path" (OnFichier) or "D path" (OnDossier), plus the start and end of walks.
class Recorder {
public:
    explicit Recorder(TScruteDossier& scanner) {
        QObject::connect(&scanner, &TScruteDossier::OnFichier,
                         [this, &scanner](TScruteDossier* s, const QByteArray& name) {
                             EXPECT_EQ(s, &scanner);
                             EXPECT_EQ(scanner.currentFile(), name);
                             reports.push_back("F " + name);
                         });
        QObject::connect(&scanner, &TScruteDossier::OnDossier,
                         [this, &scanner](TScruteDossier* s, const QByteArray& name) {
                             EXPECT_EQ(s, &scanner);
                             EXPECT_EQ(scanner.currentFolder(), name);
                             reports.push_back("D " + name);
                         });
        QObject::connect(&scanner, &TScruteDossier::OnExecute, [this](TScruteDossier*) { ++starts; });
        QObject::connect(&scanner, &TScruteDossier::OnFinExecute, [this](TScruteDossier*) { ++ends; });
    }

    QList<QByteArray> reports;
    int starts = 0;
    int ends = 0;
};

class ScruteDossierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = QFile::encodeName(dir_.path());
        scanner_.setDossier(root_);
    }

    void makeFolder(const QByteArray& relative) { ASSERT_EQ(::mkdir((root_ + '/' + relative).constData(), 0755), 0); }
    void makeFile(const QByteArray& relative) { ASSERT_TRUE(writeBytes(root_ + '/' + relative, "title")); }

    QList<QByteArray> scan() {
        recorder_.reports.clear();
        scanner_.Execute();
        return recorder_.reports;
    }

    static QList<QByteArray> sorted(QList<QByteArray> list) {
        std::sort(list.begin(), list.end());
        return list;
    }

    QTemporaryDir dir_;
    QByteArray root_;
    TScruteDossier scanner_;
    Recorder recorder_{scanner_};
};

TEST_F(ScruteDossierTest, DefaultsMatchTheComponent) {
    TScruteDossier fresh;
    EXPECT_EQ(fresh.Dossier(), "/");
    EXPECT_EQ(fresh.Filtre(), "*.*");
    EXPECT_TRUE(fresh.SousDossier());
    EXPECT_EQ(fresh.MaxPenetration(), 10000);
}

// Files of a folder come first, then each subfolder with everything below it (depth first).
TEST_F(ScruteDossierTest, ReportsFilesBeforeSubfoldersDepthFirst) {
    makeFile("a.txt");
    makeFolder("sub");
    makeFile("sub/b.txt");
    makeFolder("sub/inner");
    makeFile("sub/inner/c.txt");
    makeFile("sub/inner/skip.doc");
    scanner_.setFiltre("*.txt");
    const QList<QByteArray> expected{"F " + root_ + "/a.txt", "D " + root_ + "/sub", "F " + root_ + "/sub/b.txt",
                                     "D " + root_ + "/sub/inner", "F " + root_ + "/sub/inner/c.txt"};
    EXPECT_EQ(scan(), expected);
    EXPECT_EQ(recorder_.starts, 1);
    EXPECT_EQ(recorder_.ends, 1);
}

struct FilterOrderCase {
    const char* name;
    const char* filtre;
    QList<QByteArray> names;
};

class FilterOrderTest : public ScruteDossierTest, public ::testing::WithParamInterface<FilterOrderCase> {};

// Both orders are tried, so that the order of the patterns, not the order on disk, is what shows.
TEST_P(FilterOrderTest, PatternsAreSearchedInTheirOrder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        makeFile(name);
    scanner_.setFiltre(GetParam().filtre);
    QList<QByteArray> expected;
    for (const QByteArray& name : GetParam().names)
        expected.push_back("F " + root_ + '/' + name);
    EXPECT_EQ(scan(), expected);
}

INSTANTIATE_TEST_SUITE_P(Filtre, FilterOrderTest,
                         ::testing::Values(FilterOrderCase{"AThenB", "a.txt;b.txt", {"a.txt", "b.txt"}},
                                           FilterOrderCase{"BThenA", "b.txt;a.txt", {"b.txt", "a.txt"}},
                                           // A file matching two patterns is reported once per pattern.
                                           FilterOrderCase{"SameFileTwice", "c.txt;C.TXT", {"c.txt", "c.txt"}},
                                           FilterOrderCase{"EmptyAndMissingPatterns", "a.txt;;missing.txt", {"a.txt"}}),
                         testsupport::rowName<FilterOrderCase>);

// The main window's settings: the title file in the start folder and in its direct subfolders only.
TEST_F(ScruteDossierTest, DepthLimitStopsFileSearchButNotFolderReports) {
    makeFile("Ondaline.txt");
    makeFolder("sub");
    makeFile("sub/Ondaline.txt");
    makeFolder("sub/deeper");
    makeFile("sub/deeper/Ondaline.txt");
    makeFolder("sub/deeper/deepest");
    makeFolder("Ondaline.txt.d");
    makeFolder("Ondaline.txt.d/Ondaline.txt"); // a folder named like the filter is no file
    scanner_.setFiltre("Ondaline.txt");
    scanner_.setMaxPenetration(1);
    const QList<QByteArray> expected{
        "D " + root_ + "/Ondaline.txt.d",
        "D " + root_ + "/Ondaline.txt.d/Ondaline.txt",
        "D " + root_ + "/sub",
        "D " + root_ + "/sub/deeper",
        "F " + root_ + "/Ondaline.txt",
        "F " + root_ + "/sub/Ondaline.txt",
    };
    EXPECT_EQ(sorted(scan()), expected);
}

TEST_F(ScruteDossierTest, WithoutSousDossierOnlyTheStartFolderIsSearched) {
    makeFile("a.txt");
    makeFolder("sub");
    makeFile("sub/b.txt");
    scanner_.setSousDossier(false);
    const QList<QByteArray> expected{"D " + root_ + "/sub", "F " + root_ + "/a.txt"};
    EXPECT_EQ(sorted(scan()), expected);
}

TEST_F(ScruteDossierTest, TrailingSlashOfDossierGivesTheSamePaths) {
    makeFile("a.txt");
    makeFolder("sub");
    makeFile("sub/b.txt");
    const QList<QByteArray> plain = scan();
    scanner_.setDossier(root_ + '/');
    EXPECT_EQ(scan(), plain);
    EXPECT_EQ(plain.size(), 3);
    for (const QByteArray& report : plain)
        EXPECT_FALSE(report.contains("//")) << report.constData();
}

// The default start folder is the root of the file system: its entries read "/name", never "//name".
TEST_F(ScruteDossierTest, RootFolderPathsHaveOneSlash) {
    scanner_.setDossier("/");
    scanner_.setSousDossier(false);
    scanner_.setFiltre("no file has this name");
    const QList<QByteArray> reports = scan();
    EXPECT_TRUE(reports.contains("D /tmp"));
    for (const QByteArray& report : reports)
        EXPECT_TRUE(report.startsWith("D /") && !report.contains("//")) << report.constData();
}

TEST_F(ScruteDossierTest, HiddenFilesAreReported) {
    makeFile(".Ondaline.txt");
    makeFolder(".hidden");
    makeFile(".hidden/Ondaline.txt");
    scanner_.setFiltre("*Ondaline.txt");
    const QList<QByteArray> expected{"D " + root_ + "/.hidden", "F " + root_ + "/.Ondaline.txt",
                                     "F " + root_ + "/.hidden/Ondaline.txt"};
    EXPECT_EQ(sorted(scan()), expected);
}

TEST_F(ScruteDossierTest, MissingOrUnreadableFolderGivesNothingWithoutRoot) {
    scanner_.setDossier(root_ + "/missing");
    EXPECT_TRUE(scan().isEmpty());
    makeFile("plain.txt");
    scanner_.setDossier(root_ + "/plain.txt");
    EXPECT_TRUE(scan().isEmpty());
    EXPECT_EQ(recorder_.starts, 2);
    EXPECT_EQ(recorder_.ends, 2);
    if (::geteuid() == 0) return; // root reads every folder whatever its mode
    makeFolder("locked");
    makeFile("locked/a.txt");
    ASSERT_EQ(::chmod((root_ + "/locked").constData(), 0), 0);
    scanner_.setDossier(root_ + "/locked");
    EXPECT_TRUE(scan().isEmpty());
    ASSERT_EQ(::chmod((root_ + "/locked").constData(), 0755), 0);
}

TEST_F(ScruteDossierTest, StopFlagEndsTheWalkAtTheNextEntry) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        makeFile(name);
    makeFolder("sub");
    makeFile("sub/d.txt");
    QObject::connect(&scanner_, &TScruteDossier::OnFichier,
                     [this](TScruteDossier*, const QByteArray&) { scanner_.requestStop(); });
    EXPECT_EQ(scan().size(), 1);
    EXPECT_TRUE(scanner_.stopRequested());
    EXPECT_EQ(recorder_.ends, 1);
    // The next walk clears the flag and starts over.
    scanner_.setFiltre("none");
    EXPECT_EQ(scan(), QList<QByteArray>{"D " + root_ + "/sub"});
    EXPECT_FALSE(scanner_.stopRequested());
}

TEST_F(ScruteDossierTest, CurrentFileCarriesSizeAndTimeAndIsClearedByTheNextWalk) {
    ASSERT_TRUE(writeBytes(root_ + "/title.txt", "twelve bytes"));
    const timespec times[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root_ + "/title.txt").constData(), times, 0), 0);
    makeFolder("sub");
    scan();
    EXPECT_EQ(scanner_.currentFile(), root_ + "/title.txt");
    EXPECT_EQ(scanner_.currentSize(), 12);
    EXPECT_EQ(scanner_.currentTime(), 1000000000LL * 1000000000LL + 123456789);
    EXPECT_EQ(scanner_.currentFolder(), root_ + "/sub");
    scanner_.setDossier(root_ + "/missing");
    scan();
    EXPECT_TRUE(scanner_.currentFile().isEmpty());
    EXPECT_EQ(scanner_.currentSize(), 0);
    EXPECT_EQ(scanner_.currentTime(), 0);
    EXPECT_TRUE(scanner_.currentFolder().isEmpty());
}

// A link back up the tree would make the walk endless: linked folders are reported but not entered.
TEST_F(ScruteDossierTest, LinkedFolderIsReportedButNotEntered) {
    makeFile("a.txt");
    ASSERT_EQ(::symlink(".", (root_ + "/loop").constData()), 0);
    const QList<QByteArray> expected{"D " + root_ + "/loop", "F " + root_ + "/a.txt"};
    EXPECT_EQ(sorted(scan()), expected);
}

// The walk keeps the program responsive: events already waiting run before it ends.
TEST_F(ScruteDossierTest, PendingEventsRunDuringTheWalk) {
    makeFile("a.txt");
    bool ranDuringWalk = false;
    bool walking = false;
    QObject::connect(&scanner_, &TScruteDossier::OnExecute, [&](TScruteDossier*) { walking = true; });
    QObject::connect(&scanner_, &TScruteDossier::OnFinExecute, [&](TScruteDossier*) { walking = false; });
    QMetaObject::invokeMethod(
        &scanner_, [&] { ranDuringWalk = walking; }, Qt::QueuedConnection);
    scan();
    EXPECT_TRUE(ranDuringWalk);
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, MatchesLikeTheFileSearch) {
    EXPECT_EQ(nameMatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternTest,
                         ::testing::Values(PatternCase{"Ondaline.txt", "Ondaline.txt", true},
                                           PatternCase{"ondaline.TXT", "Ondaline.txt", true},
                                           PatternCase{"\xe9t\xe9.txt", "\xc9T\xc9.txt", false}, // ASCII only
                                           PatternCase{"README", "*.*", true}, PatternCase{"a.txt", "*.*", true},
                                           PatternCase{"notes", "notes.*", true}, PatternCase{"notes.txt", "*.", false},
                                           PatternCase{"a.txt", "?.txt", true}, PatternCase{"ab.txt", "?.txt", false},
                                           PatternCase{"a.b.c", "*.c", true}, PatternCase{"abcbd", "a*b*d", true},
                                           PatternCase{"abcbe", "a*b*d", false}, PatternCase{"x.txt", "*.doc", false},
                                           PatternCase{"title[1].txt", "title[1].txt", true}, // no classes
                                           PatternCase{"title1.txt", "title[1].txt", false},
                                           PatternCase{"a.txt", "", false}));

} // namespace
