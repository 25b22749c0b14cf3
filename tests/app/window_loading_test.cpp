// The start's settings step on the real main window: whatever happens while the stored settings are applied,
// the window's loading mark is cleared, so that exchanges and saves work for the rest of the run.

#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "serial/ecomport.h"
#include "serial/pageparametragestate.h"
#include "support/machine_ports.h"
#include "support/wait.h"
#include "support/window_env.h"

#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

TEST(WindowLoadingTest, AFailureWhileApplyingSettingsLeavesNoLoadingMarkBehind) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator& enc = machine.addEncoder("ttyV0");
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));

    TODLPluginRDS window{QByteArray()};
    StartSequence sequence = window.StartSteps();
    bool markSeen = false;
    ASSERT_TRUE(sequence.Replace("settings", [&] {
        window.RestoreSettings([&] {
            markSeen = window.State.SavingHeld();
            // A port error: it lands in Com_Erreur instead of a modal box.
            throw EComPort(CE_SetStateFailed, EINVAL);
        });
    }));
    window.Start(sequence);
    EXPECT_TRUE(markSeen);
    EXPECT_EQ(sequence.StoppedStep(), "settings");
    EXPECT_FALSE(window.State.SavingHeld());

    // The run goes on: the user opens the port, the open state is saved and the encoder is queried.
    window.ComPort1.SetPort(machine.path("ttyV0"));
    window.pageParametrageState->Com_LedClick();
    ASSERT_TRUE(window.ComPort1.Connected());
    EXPECT_EQ(IniFile(fenv.settingsPath()).ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    ASSERT_TRUE(waitUntil([&] { return !enc.receivedLines().isEmpty(); }, 20000));
    EXPECT_EQ(enc.receivedLines().first().text, "PS_TEXT");
}

} // namespace
