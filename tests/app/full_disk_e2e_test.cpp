// The real program with its data folder on a full disk (a small tmpfs, filled before the start): the start
// reaches the air without waiting on its error box, titles keep flowing, the settings file stays as it was,
// the journal goes on once there is room again, and SIGTERM ends the program through its clean close while
// the error box is still open.

#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/small_tmpfs.h"

#include <csignal>

namespace {

using testsupport::RealProgram;
using testsupport::waitUntil;

QByteArray contentsOf(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FullDiskE2eTest, TitlesFlowTheSettingsStayAndSigtermEndsCleanlyWithTheErrorBoxOpen) {
    RealProgram program(RealProgram::DataFolder::Absent);
    testsupport::SmallTmpfs disk("256k", program.path("config"));
    if (!disk.mounted()) GTEST_SKIP() << disk.mountError().constData();
    testsupport::MachinePorts machine;
    EncoderSimulator& encoder = machine.addEncoder("ttyV0");
    const QByteArray titleFile = program.path("Ondaline.txt");
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Premier titre\r\n"));
    // The window's geometry and pages are not in the file: the start writes them, and that write fails.
    const QByteArray settings =
        "[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=1\r\n";
    program.store(settings);
    ASSERT_TRUE(disk.fill());

    program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                    {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
    ASSERT_TRUE(waitUntil([&] { return program.trace().contains("error box shown\n"); }, RealProgram::kDeadlineMs))
        << program.trace().constData();
    EXPECT_TRUE(program.trace().contains("error Impossible d'\xE9"
                                         "crire dans " +
                                         program.settingsPath()));
    ASSERT_TRUE(waitUntil([&] { return encoder.receivedLines().size() >= 1; }, RealProgram::kDeadlineMs));
    const auto sent = [&](const QByteArray& command) {
        return waitUntil(
            [&] {
                for (const auto& line : encoder.receivedLines())
                    if (line.text == command) return true;
                return false;
            },
            RealProgram::kDeadlineMs);
    };
    EXPECT_TRUE(sent("PS_TEXT=PREMIER TITRE"));
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Second titre\r\n"));
    EXPECT_TRUE(sent("PS_TEXT=SECOND TITRE"));
    EXPECT_EQ(contentsOf(program.settingsPath()), settings);

    // The journal could not write them either; room again, and it resumes with the next exchanges.
    ASSERT_TRUE(waitUntil([&] { return program.trace().contains("journal interrupted\n"); }, RealProgram::kDeadlineMs));
    disk.release();
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Troisieme titre\r\n"));
    EXPECT_TRUE(sent("PS_TEXT=TROISIEME TITRE"));
    const QByteArray journal = FolderOf(program.settingsPath()) + "journal.txt";
    EXPECT_TRUE(
        waitUntil([&] { return contentsOf(journal).contains("PS_TEXT=TROISIEME TITRE"); }, RealProgram::kDeadlineMs));
    EXPECT_TRUE(contentsOf(journal).contains("Journal des \xC3\xA9"
                                             "changes repris"));

    // Ended from outside while the error box is still open: the clean close, then a normal exit.
    program.process().terminate();
    ASSERT_TRUE(program.process().waitForFinished(RealProgram::kDeadlineMs));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    const QByteArray trace = program.trace();
    EXPECT_TRUE(trace.contains("end signal\n") && trace.indexOf("closed\n") > trace.indexOf("end signal\n"))
        << trace.constData();
}

// A modal question open (the uninstall question of a hand-off "/u", shown because nothing answers it): each
// end signal cancels it, then ends the program through its clean close; nothing was uninstalled.
TEST(EndSignalE2eTest, EachEndSignalEndsCleanlyWhileAModalQuestionIsOpen) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        RealProgram program;
        program.store("[G\xE9n\xE9ral]\r\nOnglet=0\r\n");
        const testsupport::ProgramVariables noAnswer{{"ONDALINE_REPONSE_DESINSTALLATION", ""}};
        program.launch(noAnswer);
        const testsupport::ProgramRun& handOff = program.start({"/u"}, ONDALINE_PROGRAM, noAnswer);
        ASSERT_TRUE(waitUntil([&] { return program.trace().contains("uninstall asked\n"); }, RealProgram::kDeadlineMs))
            << program.trace().constData();
        ASSERT_EQ(::kill(pid_t(program.process().processId()), signalNumber), 0);
        ASSERT_TRUE(program.process().waitForFinished(RealProgram::kDeadlineMs)) << signalNumber;
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(program.process().exitCode(), 0) << signalNumber;
        const QByteArray trace = program.trace();
        EXPECT_TRUE(trace.contains("uninstall declined\n")) << trace.constData();
        EXPECT_TRUE(trace.indexOf("closed\n") > trace.indexOf("end signal\n")) << trace.constData();
        EXPECT_TRUE(QFile::exists(QFile::decodeName(program.settingsPath()))) << signalNumber;
        EXPECT_TRUE(handOff.endsWithZero()) << signalNumber;
    }
}

} // namespace
