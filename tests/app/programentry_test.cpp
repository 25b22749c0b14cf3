// The real program, started on the offscreen platform with private XDG folders: one instance per executable
// path, the hand-off of a second start, settings written and restored, leftovers of a killed instance.
// The program's diagnostic trail (ONDALINE_TRACE) shows what each process did.

#include "app/dossier_donnees.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/program_env.h"
#include "support/real_program.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QSize>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray general = settings::General;
constexpr int deadlineMs = testsupport::RealProgram::kDeadlineMs;

using Launch = testsupport::ProgramRun;

class ProgramEntryTest : public testing::Test {
protected:
    // The data folder is the program's to make: an uninstall without an instance must leave none.
    testsupport::RealProgram program{testsupport::RealProgram::DataFolder::Absent};

    Launch& start(const QStringList& arguments = {}, const QString& executable = ONDALINE_PROGRAM) {
        return program.start(arguments, executable);
    }

    // The running instance of executable: started and waited for until its window is shown.
    Launch& instance(const QString& executable = ONDALINE_PROGRAM) {
        Launch& l = start({}, executable);
        EXPECT_TRUE(l.waitFor("start sequence done"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen(l).isEmpty(); }, deadlineMs));
        return l;
    }

    static QSize screen(const Launch& l) {
        for (const QByteArray& line : l.trace().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 4 && words[0] == "shown") return QSize(words[2].toInt(), words[3].toInt());
        }
        return {};
    }

    QByteArray settingsPath(const QString& executable = ONDALINE_PROGRAM) const {
        return program.settingsPath(executable);
    }
    int stored(const settings::IntegerSetting& key, const QString& executable = ONDALINE_PROGRAM) const {
        return settings::read(IniFile(settingsPath(executable)), key, -999);
    }

    QString copyOfProgram() { return program.copyOfProgram(); }

    QStringList endpoints() const {
        return QDir(program.dir().filePath("run/ondaline-plugin-rds.instances")).entryList({"*.sock"}, QDir::System);
    }
};

TEST_F(ProgramEntryTest, SecondStartHandsItsRequestToTheRunningInstanceAndEnds) {
    Launch& first = instance();
    const QSize screenSize = screen(first);
    // Shown centred with its design size (wider where its tabs need it), and that geometry written once the
    // start was over.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const int width = stored(settings::WindowWidth);
            return width >= 488 && width < 800 && stored(settings::WindowHeight) == 485 &&
                   stored(settings::WindowLeft) == (screenSize.width() - width) / 2 &&
                   stored(settings::WindowTop) == (screenSize.height() - 485) / 2;
        },
        deadlineMs));

    // A foreign process connecting and staying silent is no obstacle.
    ASSERT_EQ(endpoints().size(), 1);
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray socketPath =
        QFile::encodeName(program.dir().filePath("run/ondaline-plugin-rds.instances/" + endpoints()[0]));
    std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        QStringList arguments;
        QByteArray received;
    };
    const Case cases[] = {
        {{}, "handoff OK"},          {{"/U"}, "handoff UNINSTALL"}, {{"/u"}, "handoff UNINSTALL"},
        {{"x", "/u"}, "handoff OK"}, {{"/n"}, "handoff OK"},
    };
    for (const Case& c : cases) {
        const int before = first.count(c.received);
        Launch& second = start(c.arguments);
        ASSERT_TRUE(second.endsWithZero()) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(first.waitFor(c.received, before + 1)) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(second.has("instance"));
        EXPECT_TRUE(screen(second).isEmpty()) << "the second start showed a window";
    }
    ::close(silent);
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST_F(ProgramEntryTest, StoredGeometryIsRestoredClampedAndPagesAreNotRewrittenAtStart) {
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(FolderOf(settingsPath()))));
    IniFile settings(settingsPath());
    settings.WriteInteger(general, settings::WindowWidth.key(), 100000);
    settings.WriteInteger(general, settings::WindowHeight.key(), -40);
    settings.WriteInteger(general, settings::WindowLeft.key(), 12);
    settings.WriteInteger(general, settings::WindowTop.key(), 34);
    settings.WriteInteger(general, settings::InnerPage.key(), 9);
    settings.WriteString(general, settings::OuterPage.key(), "trois");

    Launch& l = instance();
    EXPECT_TRUE(testsupport::waitUntil(
        // The height is no longer fixed: a stored height below the window's minimum gives the minimum.
        [&] { return stored(settings::WindowWidth) == screen(l).width() && stored(settings::WindowHeight) == 240; },
        deadlineMs));
    // As wide as the screen, the window is moved to its left edge; its top fits and stays.
    EXPECT_EQ(stored(settings::WindowLeft), 0);
    EXPECT_EQ(stored(settings::WindowTop), 34);
    EXPECT_EQ(stored(settings::InnerPage), 9);
    EXPECT_EQ(IniFile(settingsPath()).ReadString(general, settings::OuterPage.key()), "trois");
}

TEST_F(ProgramEntryTest, CopyInAnotherFolderRunsAsItsOwnInstance) {
    Launch& original = instance();
    const QString copy = copyOfProgram();
    Launch& copyPath = instance(copy);
    EXPECT_EQ(original.count("handoff OK"), 0);
    EXPECT_NE(settingsPath(copy), settingsPath());
    EXPECT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowWidth, copy) >= 488; }, deadlineMs));

    // Starting either again reaches its own running instance.
    ASSERT_TRUE(start({}, copy).endsWithZero());
    EXPECT_TRUE(copyPath.waitFor("handoff OK"));
    EXPECT_EQ(original.count("handoff OK"), 0);
    ASSERT_TRUE(start({}).endsWithZero());
    EXPECT_TRUE(original.waitFor("handoff OK"));
    EXPECT_EQ(copyPath.count("handoff OK"), 1);
}

TEST_F(ProgramEntryTest, KilledInstanceLeftoversDoNotBlockTheNextStarts) {
    Launch& killed = instance();
    const QStringList left = endpoints();
    ASSERT_EQ(left.size(), 1);
    killed.process().kill();
    ASSERT_TRUE(killed.process().waitForFinished(deadlineMs));
    ASSERT_EQ(endpoints(), left); // the killed process could not clean up

    Launch& next = instance();
    ASSERT_TRUE(start({}).endsWithZero());
    EXPECT_TRUE(next.waitFor("handoff OK"));
    EXPECT_FALSE(endpoints().contains(left[0]));
}

TEST_F(ProgramEntryTest, UninstallWithoutRunningInstanceEndsWithoutWindowOrChange) {
    Launch& l = start({"/U"});
    EXPECT_TRUE(l.endsWithZero());
    EXPECT_FALSE(l.has("instance"));
    EXPECT_TRUE(screen(l).isEmpty());
    EXPECT_FALSE(QDir(program.dir().filePath("config/Ondaline Plugin RDS")).exists());
}

TEST_F(ProgramEntryTest, RacingStartsMakeExactlyOneInstance) {
    for (int round = 0; round < 3; ++round) {
        Launch& a = start();
        Launch& b = start();
        Launch* ended = nullptr;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                for (Launch* l : {&a, &b})
                    if (l->process().state() == QProcess::NotRunning) ended = l;
                return ended != nullptr;
            },
            deadlineMs));
        Launch& survivor = ended == &a ? b : a;
        EXPECT_TRUE(ended->endsWithZero());
        EXPECT_TRUE(ended->has("handoff sent OK")) << ended->trace().constData() << "--\n"
                                                   << survivor.trace().constData();
        EXPECT_TRUE(survivor.waitFor("handoff OK"));
        EXPECT_TRUE(survivor.has("instance"));
        EXPECT_EQ(survivor.process().state(), QProcess::Running);
        survivor.process().kill();
        survivor.process().waitForFinished(deadlineMs);
    }
}

} // namespace
