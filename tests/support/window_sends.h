#pragma once
// What the real main window, built in the test process, sent to a simulated encoder.

#include "app/widgets/todlpluginrds.h"
#include "simulator/encodersimulator.h"
#include "support/received_texts.h"
#include "support/wait.h"

#include <QByteArrayList>
#include <QObject>
#include <gtest/gtest.h>

namespace testsupport {

// Waits until the window's queue is empty and no exchange runs.
inline bool WindowAtRest(TODLPluginRDS& window) {
    return waitUntil([&] { return window.FileEnvoi.isEmpty() && !window.State.ExchangeBusy; });
}

// What the encoder received of the window's commands. The window is at rest once its exchanges end, and an
// exchange that waited for an answer in vain ends whether or not the simulator has read the line yet: on a
// busy machine it may not have. So the commands the window wrote are counted, and the encoder's record is
// awaited until it holds as many lines.
class WindowSends {
public:
    WindowSends(TODLPluginRDS& window, EncoderSimulator& encoder) : window_(window), encoder_(encoder) {
        QObject::connect(&window.Supervisor, &LinkSupervisor::exchangeDone, &context_,
                         [this](const ExchangeResult& exchange, const QByteArray&) { written_ += exchange.written; });
    }

    // Waits for the window to be at rest and the encoder to have read what it wrote; returns what the encoder
    // received since the last call, then forgets it.
    QByteArrayList take() {
        EXPECT_TRUE(WindowAtRest(window_));
        EXPECT_TRUE(waitUntil([&] { return encoder_.receivedLines().size() >= written_; }))
            << "the window wrote " << written_ << " commands, the encoder read " << encoder_.receivedLines().size();
        const QByteArrayList lines = ReceivedTexts(encoder_);
        encoder_.clearReceived();
        written_ = 0;
        return lines;
    }

private:
    TODLPluginRDS& window_;
    EncoderSimulator& encoder_;
    QObject context_; // ends the counting with this object
    qsizetype written_ = 0;
};

} // namespace testsupport
