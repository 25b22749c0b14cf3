#pragma once
// What the real main window, built in the test process, sent to a simulated encoder.

#include "app/widgets/todlpluginrds.h"
#include "simulator/encodersimulator.h"
#include "support/wait.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace testsupport {

// Waits until the window's queue is empty and no exchange runs.
inline bool WindowAtRest(TODLPluginRDS& window) {
    return waitUntil([&] { return window.FileEnvoi.isEmpty() && !window.State.ExchangeBusy; });
}

// Waits for the window to be at rest and returns what the encoder received since the last call, then forgets it.
inline QByteArrayList ReceivedSends(TODLPluginRDS& window, EncoderSimulator& encoder) {
    EXPECT_TRUE(WindowAtRest(window));
    QByteArrayList lines;
    for (const auto& line : encoder.receivedLines())
        lines.append(line.text);
    encoder.clearReceived();
    return lines;
}

} // namespace testsupport
