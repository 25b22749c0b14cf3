// The batch page against an encoder simulator over a real pseudo-terminal: what reaches the encoder, the
// port put back as it was on every path, the button and the hourglass around the batch, a quit during the
// wait.

#include "core/apperror.h"
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "support/wait.h"
#include "titling/pageamorcagestate.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

class TAmorcageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start()) << sim.errorString().constData();
        port.SetPort(sim.slavePath());
        amorcage.Sablier = [this](bool montre) { sabliers.append(montre); };
        QObject::connect(&amorcage, &TAmorcage::changed, [this] { boutons.append(amorcage.EnvoyerActif()); });
        // The port's own open handler queues something, as the window's does.
        port.OnAfterOpen = [this] { queue.AjouterEnvoi("OPEN?", AnswerTarget::None); };
    }
    QByteArrayList received() const {
        QByteArrayList lines;
        for (const auto& line : sim.receivedLines())
            lines.append(line.text);
        return lines;
    }

    EncoderSimulator sim;
    TComPort port;
    // The port page's send settings as the queue reads them; delai is its send delay.
    SendSettings envoi{0, 50, false};
    int& delai = envoi.delayMs;
    ProgramState state;
    SendQueue queue{port, state, envoi};
    TAmorcage amorcage{port, queue};
    QList<bool> sabliers, boutons;
};

TEST_F(TAmorcageTest, AClosedPortIsOpenedTheLinesSentTrimmedInOrderAndThePortClosedAgain) {
    delai = 100;
    amorcage.Commandes_Memo = {"  RT=Bonjour  ", "", "   ", "\t", "PS=ONDA", "\tDI=3"};
    amorcage.Commandes_EnvoyerClick();
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(received(), (QByteArrayList{"OPEN?", "RT=Bonjour", "PS=ONDA", "DI=3"}));
    EXPECT_EQ(sabliers, (QList<bool>{true, false}));
    EXPECT_EQ(boutons, (QList<bool>{false, true}));
}

TEST_F(TAmorcageTest, AnOpenPortStaysOpenAndTheBatchFollowsWhatWasAlreadyQueued) {
    port.Open();
    queue.AjouterEnvoi("AVANT", AnswerTarget::None);
    amorcage.Commandes_Memo = {"UN", "DEUX"};
    amorcage.Commandes_EnvoyerClick();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(received(), (QByteArrayList{"OPEN?", "AVANT", "UN", "DEUX"}));
}

TEST_F(TAmorcageTest, AnEmptyListStillOpensAndRestoresThePort) {
    amorcage.Commandes_Memo = {" ", ""};
    int ouvertures = 0, fermetures = 0;
    port.OnAfterOpen = [&] {
        ++ouvertures;
        queue.AjouterEnvoi("OPEN?", AnswerTarget::None);
    };
    port.OnAfterClose = [&] { ++fermetures; };
    amorcage.Commandes_EnvoyerClick();
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(fermetures, 1);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(received(), QByteArrayList{"OPEN?"});
}

TEST_F(TAmorcageTest, APortThatCannotOpenRaisesAfterTheButtonAndThePortAreBack) {
    port.SetPort("/nonexistent/ttyNONE");
    amorcage.Commandes_Memo = {"UN"};
    EXPECT_THROW(amorcage.Commandes_EnvoyerClick(), EComPort);
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(amorcage.EnvoyerActif());
    EXPECT_EQ(sabliers, (QList<bool>{true, false}));
    EXPECT_TRUE(queue.isEmpty());
    // The error reaches the application's handler when the click runs guarded, as the page runs it.
    QByteArrayList erreurs;
    setApplicationErrorHandler([&](const AppError& e) { erreurs.append(e.Message()); });
    guarded([&] { amorcage.Commandes_EnvoyerClick(); });
    setApplicationErrorHandler({});
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(erreurs.front().startsWith("Impossible d'ouvrir le port COM")) << erreurs.front().constData();
}

TEST_F(TAmorcageTest, AClickDuringTheWaitStartsNoSecondBatch) {
    delai = 300;
    amorcage.Commandes_Memo = {"UN"};
    QTimer::singleShot(50, [&] { amorcage.Commandes_EnvoyerClick(); });
    amorcage.Commandes_EnvoyerClick();
    EXPECT_EQ(received(), (QByteArrayList{"OPEN?", "UN"}));
    EXPECT_TRUE(amorcage.EnvoyerActif());
}

TEST_F(TAmorcageTest, AQuitDuringTheWaitEndsItAndLeavesThePortAsItWas) {
    // The encoder never gets the batch: the quit comes long before its delay.
    delai = 60000;
    amorcage.Commandes_Memo = {"UN", "DEUX"};
    QTimer::singleShot(0, [&] { amorcage.Commandes_EnvoyerClick(); });
    QTimer::singleShot(300, [] { QCoreApplication::quit(); });
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    garde.start(30000);
    QCoreApplication::exec();
    EXPECT_TRUE(garde.isActive()) << "the wait did not end with the quit";
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(amorcage.EnvoyerActif());
    EXPECT_EQ(sabliers, (QList<bool>{true, false}));
    EXPECT_TRUE(received().isEmpty());
}

} // namespace
