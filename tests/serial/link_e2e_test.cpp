// The real program on a long run, against an encoder simulator listed as a machine port: the device goes away
// and comes back, the title folder goes away and comes back, the encoder falls silent and speaks again. The
// program is never touched: it must recover by itself. What it did is read from the encoder's record, the
// settings file and the exchange journal.

#include "app/dossier_donnees.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/wait.h"

#include <QProcess>

namespace {

using testsupport::waitUntil;
constexpr int deadlineMs = 30000;

class LinkE2eTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(program.dir().path()).mkdir("titres"));
        ASSERT_TRUE(testsupport::writeBytes(titleFile, "Noel a Paris\r\n"));
        enc = &machine.addEncoder("ttyV0");
        ASSERT_NO_FATAL_FAILURE(program.store("[Titrage]\r\nSource=" + titleFile +
                                              "\r\n[COM]\r\nPort=" + machine.path("ttyV0") + "\r\nEtat=1\r\n"));
    }

    void launch() {
        ASSERT_NO_FATAL_FAILURE(program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                                                {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}}));
        ASSERT_TRUE(received(*enc, "PS_TEXT=NOEL A PARIS"));
        ASSERT_TRUE(idle(*enc));
    }
    // The line arrived on sim's record (waits for it).
    bool received(const EncoderSimulator& sim, const QByteArray& line) {
        return waitUntil(
            [&] {
                for (const auto& l : sim.receivedLines())
                    if (l.text == line) return true;
                return false;
            },
            deadlineMs);
    }
    // Nothing more arrives for a while: the start's exchanges are over.
    bool idle(const EncoderSimulator& sim) {
        qsizetype count = -1;
        QDeadlineTimer quiet(0);
        return waitUntil(
            [&] {
                if (sim.receivedLines().size() != count) {
                    count = sim.receivedLines().size();
                    quiet.setRemainingTime(800);
                }
                return quiet.hasExpired();
            },
            deadlineMs);
    }
    QByteArray journal() const {
        QFile f(QFile::decodeName(data + "journal.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool journalSays(const QByteArray& text) {
        return waitUntil([&] { return journal().contains(text); }, deadlineMs);
    }

    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    testsupport::RealProgram program; // stopped before the simulator goes
    const QByteArray settingsPath = program.settingsPath();
    const QByteArray data = FolderOf(settingsPath);
    const QByteArray titleFolder = program.path("titres");
    const QByteArray titleFile = titleFolder + "/Ondaline.txt";
    QProcess& process = program.process();
};

TEST_F(LinkE2eTest, AnEncoderThatGoesAwayWhileIdleIsFoundAgainWithoutAnyAction) {
    launch();
    enc->stop(); // the simulator is gone and so is its link
    ASSERT_TRUE(journalSays("Liaison perdue"));
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_EQ(IniFile(settingsPath).ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");

    EncoderSimulator& back = machine.addEncoder("ttyV0");
    ASSERT_TRUE(received(back, "PS_TEXT=NOEL A PARIS"));
    EXPECT_EQ(back.receivedLines().first().text, "PS_TEXT"); // the status query of the after-open path
    EXPECT_TRUE(journalSays("Liaison r\xC3\xA9tablie"));
    EXPECT_EQ(IniFile(settingsPath).ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
}

TEST_F(LinkE2eTest, ATitleFolderDeletedAndMadeAgainBringsTheNextTitle) {
    launch();
    ASSERT_TRUE(QDir(QFile::decodeName(titleFolder)).removeRecursively());
    ASSERT_TRUE(idle(*enc));
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(titleFolder)));
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Noel a Rouen\r\n"));
    EXPECT_TRUE(received(*enc, "PS_TEXT=NOEL A ROUEN"));
    // And the watch is armed again: the title after that one comes too.
    ASSERT_TRUE(idle(*enc));
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Noel a Lyon\r\n"));
    EXPECT_TRUE(received(*enc, "PS_TEXT=NOEL A LYON"));
}

TEST_F(LinkE2eTest, ASilentEncoderIsNoticedAndGetsTheTitleWhenItAnswersAgain) {
    launch();
    enc->setDialect(EncoderSimulator::Dialect::Silent);
    // One title is two exchanges (the title, its read-back); two titles make three unanswered in a row.
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Titre un\r\n"));
    ASSERT_TRUE(received(*enc, "PS_TEXT=TITRE UN"));
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "Titre deux\r\n"));
    ASSERT_TRUE(journalSays("Encodeur sans r\xC3\xA9ponse"));

    enc->clearReceived();
    enc->setDialect(EncoderSimulator::Dialect::OkNo);
    // The probe gets an answer: the encoder is heard again and the title on air sent to it once more.
    ASSERT_TRUE(received(*enc, "PS_TEXT=TITRE DEUX"));
    EXPECT_EQ(enc->receivedLines().first().text, "PS_TEXT");
    EXPECT_TRUE(journalSays("de nouveau"));
}

} // namespace
