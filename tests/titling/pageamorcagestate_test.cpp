// The batch page against an encoder simulator over a real pseudo-terminal: what reaches the encoder, the
// port put back as it was on every path, the button and the hourglass around the batch, a quit during the
// wait.

#include "core/apperror.h"
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "support/received_texts.h"
#include "support/wait.h"
#include "titling/pageamorcagestate.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

class PageAmorcageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        port.SetPort(sim.slavePath());
        batch.Hourglass = [this](bool shows) { hourglasses.append(shows); };
        QObject::connect(&batch, &PageAmorcageState::changed, [this] { buttons.append(batch.SendEnabled()); });
        // The port's own open handler queues something, as the window's does.
        port.OnAfterOpen = [this] { queue.AjouterEnvoi("OPEN?", AnswerTarget::None); };
    }

    EncoderSimulator sim;
    TComPort port;
    // The port page's send settings as the queue reads them; delay is its send delay.
    SendSettings sendSettings{0, 50, false};
    int& delay = sendSettings.delayMs;
    ProgramState state;
    SendQueue queue{port, state, sendSettings};
    PageAmorcageState batch{port, queue};
    QList<bool> hourglasses, buttons;
};

TEST_F(PageAmorcageStateTest, AClosedPortIsOpenedTheLinesSentTrimmedInOrderAndThePortClosedAgain) {
    delay = 100;
    batch.Commandes_Memo = {"  RT=Bonjour  ", "", "   ", "\t", "PS=ONDA", "\tDI=3"};
    batch.Commandes_EnvoyerClick();
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(testsupport::Received(sim, QByteArrayList{"OPEN?", "RT=Bonjour", "PS=ONDA", "DI=3"}));
    EXPECT_EQ(hourglasses, (QList<bool>{true, false}));
    EXPECT_EQ(buttons, (QList<bool>{false, true}));
}

TEST_F(PageAmorcageStateTest, AnOpenPortStaysOpenAndTheBatchFollowsWhatWasAlreadyQueued) {
    port.Open();
    queue.AjouterEnvoi("AVANT", AnswerTarget::None);
    batch.Commandes_Memo = {"UN", "DEUX"};
    batch.Commandes_EnvoyerClick();
    EXPECT_TRUE(port.Connected());
    EXPECT_TRUE(testsupport::Received(sim, QByteArrayList{"OPEN?", "AVANT", "UN", "DEUX"}));
}

TEST_F(PageAmorcageStateTest, AnEmptyListStillOpensAndRestoresThePort) {
    batch.Commandes_Memo = {" ", ""};
    int openings = 0, closings = 0;
    port.OnAfterOpen = [&] {
        ++openings;
        queue.AjouterEnvoi("OPEN?", AnswerTarget::None);
    };
    port.OnAfterClose = [&] { ++closings; };
    batch.Commandes_EnvoyerClick();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(testsupport::Received(sim, QByteArrayList{"OPEN?"}));
}

TEST_F(PageAmorcageStateTest, APortThatCannotOpenRaisesAfterTheButtonAndThePortAreBack) {
    port.SetPort("/nonexistent/ttyNONE");
    batch.Commandes_Memo = {"UN"};
    EXPECT_THROW(batch.Commandes_EnvoyerClick(), EComPort);
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(batch.SendEnabled());
    EXPECT_EQ(hourglasses, (QList<bool>{true, false}));
    EXPECT_TRUE(queue.isEmpty());
    // The error reaches the application's handler when the click runs guarded, as the page runs it.
    QByteArrayList errors;
    setApplicationErrorHandler([&](const AppError& e) { errors.append(e.Message()); });
    guarded([&] { batch.Commandes_EnvoyerClick(); });
    setApplicationErrorHandler({});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith("Impossible d'ouvrir le port COM")) << errors.front().constData();
}

TEST_F(PageAmorcageStateTest, AClickDuringTheWaitStartsNoSecondBatch) {
    delay = 300;
    batch.Commandes_Memo = {"UN"};
    QTimer::singleShot(50, [&] { batch.Commandes_EnvoyerClick(); });
    batch.Commandes_EnvoyerClick();
    EXPECT_TRUE(testsupport::Received(sim, QByteArrayList{"OPEN?", "UN"}));
    EXPECT_TRUE(batch.SendEnabled());
}

TEST_F(PageAmorcageStateTest, AQuitDuringTheWaitEndsItAndLeavesThePortAsItWas) {
    // The encoder never gets the batch: the quit comes long before its delay.
    delay = 60000;
    batch.Commandes_Memo = {"UN", "DEUX"};
    QTimer::singleShot(0, [&] { batch.Commandes_EnvoyerClick(); });
    QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(30000);
    QCoreApplication::exec();
    EXPECT_TRUE(guard.isActive()) << "the wait did not end with the quit";
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(batch.SendEnabled());
    EXPECT_EQ(hourglasses, (QList<bool>{true, false}));
    EXPECT_TRUE(sim.receivedLines().isEmpty());
}

} // namespace
