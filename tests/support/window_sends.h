#pragma once
// What the real main window, built in the test process, sent to a simulated encoder.

#include "app/widgets/todlpluginrds.h"
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace testsupport {

// Waits until the window's queue is empty and no exchange runs.
inline bool FenetreAuRepos(TODLPluginRDS& fenetre) {
    return waitUntil([&] { return fenetre.FileEnvoi.isEmpty() && !fenetre.State.ExchangeBusy; });
}

// Waits for the window to be at rest and returns what the encoder received since the last call, then forgets it.
inline QByteArrayList EnvoisRecus(TODLPluginRDS& fenetre, EncoderSimulator& encodeur) {
    EXPECT_TRUE(FenetreAuRepos(fenetre));
    QByteArrayList lignes;
    for (const auto& ligne : encodeur.receivedLines())
        lignes.append(ligne.text);
    encodeur.clearReceived();
    return lignes;
}

} // namespace testsupport
