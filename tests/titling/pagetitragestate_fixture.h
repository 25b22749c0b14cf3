#pragma once
// The titling flow wired as in the main window: a real serial port on a pseudo-terminal with the encoder
// simulator on the other end, the real send queue, a settings file in a temporary folder and title files
// written there.

#include "commandrecorder.h"
#include "core/apperror.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "support/files.h"
#include "support/received_texts.h"
#include "support/wait.h"
#include "titling/pagetitragestate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace testsupport {

// Lets events run for a while; used only to show that something does NOT happen.
inline void processEventsFor(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Gives a file a last-write time far in the past, so that any later write surely changes it.
inline void ageFile(const QByteArray& path) {
    const timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
}

class TitlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = QFile::encodeName(dir.path());
        settings = IniFile(folder + "/settings.ini");
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        port.SetPort(sim.slavePath());
        setApplicationErrorHandler([this](const AppError& e) { errors.append(e.Message()); });
    }
    void TearDown() override {
        setApplicationErrorHandler({});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').constData();
    }

    QByteArray path(const QByteArray& name) const { return folder + '/' + name; }

    // Selects file as the title source (added to the list first) and arms the flow on it.
    void armOn(const QByteArray& file) {
        titling.SelectSource(titling.AddSource(file));
        titling.ActualiserTitrage();
    }

    // Texts of the lines the encoder received.
    QByteArrayList received() const { return ReceivedTexts(sim); }

    // Waits, running the window's events (the queue sends from its timer), until the encoder received count
    // lines and the queue is empty again.
    bool encoderGot(int count) {
        return waitUntil([&] { return sim.receivedLines().size() >= count && queue.isEmpty(); });
    }

    // Forgets what was queued and received so far, once the queue has drained and the encoder has read what
    // went out: an exchange may give up waiting for its answer before the simulator's thread reads the line.
    void forgetSoFar() {
        ASSERT_TRUE(waitUntil([&] { return queue.isEmpty(); }));
        if (port.Connected()) {
            ASSERT_TRUE(sim.waitForLines(int(queued.size()), 10000));
        }
        queued.clear();
        sim.clearReceived();
    }

    QTemporaryDir dir;
    QByteArray folder;
    IniFile settings{QByteArray()};
    EncoderSimulator sim;
    TComPort port;
    // The port page's send settings as the queue and the flow read them; responseWaitOff is its "Délai OFF".
    SendSettings sendSettings{0, 50, false};
    bool& responseWaitOff = sendSettings.responseWaitOff;
    ProgramState state;
    SendQueue queue{port, state, sendSettings};
    std::vector<Queued> queued;
    CommandRecorder recorder{queued, &queue};
    PageTitrageState titling{port, recorder, sendSettings, settings, state};
    QByteArrayList errors;
};

} // namespace testsupport
