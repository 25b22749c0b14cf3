// The real program (a copy of it, which the uninstall may delete) and its session autostart entry: written
// at start while "Démarrer avec la session" is on, removed at start once it is off, and removed by "/u"
// with the rest of the installation's traces.

#include "app/dossier_donnees.h"
#include "app/installation.h"
#include "app/sessionautostart.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "support/real_program.h"

#include <gtest/gtest.h>

namespace {

constexpr int deadlineMs = 30000;

class AutostartE2eTest : public testing::Test {
protected:
    void SetUp() override {
        copy = program.copyOfProgram("station");
        const QByteArray executable = QFile::encodeName(copy);
        entry =
            SessionAutostart::entryPath(Installation::Describe(executable, ComputeDataFolder(FolderOf(executable))));
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(FolderOf(program.settingsPath(copy)))));
    }
    void setOption(bool on) {
        IniFile settings(program.settingsPath(copy));
        settings::write(settings, settings::SessionStart, on);
    }
    // One start of the copy until the end of its start sequence.
    testsupport::ProgramRun& run(const QStringList& arguments = {}, const testsupport::ProgramVariables& v = {}) {
        testsupport::ProgramRun& r = program.start(arguments, copy, v);
        EXPECT_TRUE(r.waitFor("start sequence done")) << r.trace().constData();
        return r;
    }
    QByteArray read(const QByteArray& path) const { return platform::readWholeFile(path).bytes; }

    testsupport::RealProgram program;
    QString copy;
    QByteArray entry;
};

TEST_F(AutostartE2eTest, TheEntryFollowsTheOptionAndGoesWithTheUninstall) {
    setOption(true);
    testsupport::ProgramRun& first = run();
    EXPECT_TRUE(first.has("autostart entry written"));
    EXPECT_TRUE(read(entry).contains("\nExec=" + platform::desktopExec({QFile::encodeName(copy), "/autostart"}) + '\n'))
        << read(entry).constData();
    EXPECT_TRUE(read(entry).contains("\nTryExec=" + platform::desktopString(QFile::encodeName(copy)) + '\n'));
    first.stop();

    setOption(false);
    testsupport::ProgramRun& second = run();
    EXPECT_TRUE(second.has("no autostart entry"));
    EXPECT_FALSE(platform::pathExists(entry));
    second.stop();

    setOption(true);
    // "/u" handed to the running copy, which answers its question yes.
    const testsupport::ProgramVariables yes{{"ONDALINE_REPONSE_DESINSTALLATION", "oui"}};
    testsupport::ProgramRun& third = run({}, yes);
    ASSERT_TRUE(platform::pathExists(entry));
    testsupport::ProgramRun& uninstall = program.start({"/u"}, copy, yes);
    EXPECT_TRUE(uninstall.endsWithZero());
    EXPECT_TRUE(third.endsWithZero(deadlineMs)) << third.trace().constData();
    EXPECT_FALSE(platform::pathExists(entry));
}

} // namespace
