// The real program asked to end by a signal (a service stop, kill, a logout under Wayland, Ctrl+C): it
// takes the end-of-session path, saves its pages, keeps the port state as the user left it and exits with
// status 0; the next start opens the port again.

#include "app/dossier_donnees.h"
#include "core/fichierini.h"
#include "machine_ports.h"
#include "support/program_env.h"
#include "support/wait.h"

#include <QProcess>

#include <csignal>

namespace {

constexpr int deadlineMs = 20000;
const QByteArray general = "G\xE9n\xE9ral";

class SignalE2eTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"config", "run", "data", "home"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.set("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        const QByteArray program = ONDALINE_PROGRAM;
        settingsPath = CheminReglages(CalculerDossierDonnees(DossierDe(program)), program);
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(DossierDe(settingsPath))));
        enc = &machine.addEncoder("ttyV0");
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(deadlineMs);
        }
    }
    QByteArray trace() const {
        QFile f(dir.filePath("trace"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void launch() {
        QFile::remove(dir.filePath("trace"));
        QProcessEnvironment e = testsupport::programEnvironment(dir);
        e.insert("ONDALINE_TRACE", dir.filePath("trace"));
        e.insert("ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys"));
        e.insert("ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev()));
        process.setProcessEnvironment(e);
        process.start(ONDALINE_PROGRAM, {});
        ASSERT_TRUE(process.waitForStarted(deadlineMs));
        ASSERT_TRUE(testsupport::waitUntil([&] { return trace().contains("start sequence done\n"); }, deadlineMs))
            << trace().constData();
    }
    bool received(int count) {
        return testsupport::waitUntil([&] { return enc->receivedLines().size() >= count; }, deadlineMs);
    }

    QTemporaryDir dir;
    EnvGuard env;
    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    QByteArray settingsPath;
    QProcess process;
};

TEST_F(SignalE2eTest, EachEndSignalSavesThePagesKeepsThePortStateAndExitsWithStatusZero) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QFile::remove(QFile::decodeName(settingsPath));
        {
            FichierIni ini(settingsPath);
            ini.EcrireTexte("COM", "Port", machine.path("ttyV0"));
            ini.EcrireTexte("COM", "Etat", "1");
            ini.EcrireTexte(general, "Onglet RDS", "3");
        }
        enc->clearReceived();
        launch();
        // Opening the stored port queries the encoder's status first.
        ASSERT_TRUE(received(1));
        EXPECT_EQ(enc->receivedLines().front().text, "PS_TEXT");
        // The pages are saved only by the way out: take them out of the file first.
        FichierIni(settingsPath).SupprimerCle(general, "Onglet RDS");
        ASSERT_EQ(FichierIni(settingsPath).LireTexte(general, "Onglet RDS"), "");

        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(deadlineMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(trace().contains("end signal\n"));
        const FichierIni ini(settingsPath);
        EXPECT_EQ(ini.LireTexte(general, "Onglet RDS"), "3");
        EXPECT_EQ(ini.LireTexte("COM", "Etat"), "1");
    }
    // The port left open by the user opens again at the next start.
    enc->clearReceived();
    launch();
    ASSERT_TRUE(received(1));
    EXPECT_EQ(enc->receivedLines().front().text, "PS_TEXT");
}

} // namespace
