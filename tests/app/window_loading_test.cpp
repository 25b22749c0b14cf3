// The start's settings step on the real main window: whatever happens while the stored settings are applied,
// the window's loading mark is cleared, so that exchanges and saves work for the rest of the run.

#include "app/widgets/todlpluginrds.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "serial/ecomport.h"
#include "serial/pageparametragestate.h"
#include "support/window_env.h"
#include "support/machine_ports.h"
#include "support/wait.h"

#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

TEST(FenetreChargementTest, AFailureWhileApplyingSettingsLeavesNoLoadingMarkBehind) {
    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    testsupport::MachinePorts machine;
    EncoderSimulator& enc = machine.addEncoder("ttyV0");
    QDir().mkpath(QFile::decodeName(fenv.dossierDonnees()));

    TODLPluginRDS fenetre{QByteArray()};
    SequenceDemarrage sequence = fenetre.EtapesDemarrage();
    bool marqueVue = false;
    ASSERT_TRUE(sequence.Remplacer("settings", [&] {
        fenetre.RestaurerReglages([&] {
            marqueVue = fenetre.State.SavingHeld();
            // A port error: it lands in Com_Erreur instead of a modal box.
            throw EComPort(CE_SetStateFailed, EINVAL);
        });
    }));
    fenetre.Demarrer(sequence);
    EXPECT_TRUE(marqueVue);
    EXPECT_EQ(sequence.EtapeArretee(), "settings");
    EXPECT_FALSE(fenetre.State.SavingHeld());

    // The run goes on: the user opens the port, the open state is saved and the encoder is queried.
    fenetre.ComPort1.SetPort(machine.path("ttyV0"));
    fenetre.pagePort->Com_LedClick();
    ASSERT_TRUE(fenetre.ComPort1.Connected());
    EXPECT_EQ(FichierIni(fenv.settingsPath()).LireTexte(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    ASSERT_TRUE(waitUntil([&] { return !enc.receivedLines().isEmpty(); }, 20000));
    EXPECT_EQ(enc.receivedLines().first().text, "PS_TEXT");
}

} // namespace
