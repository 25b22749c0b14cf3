// The port page's handlers against encoder simulators on real pseudo-terminals: opening and closing from the
// indicator, the link status, the spinners, the response-wait switch, the request box and the answers.

#include "core/captions.h"
#include "core/settings_table.h"
#include "pageparametragestate_fixture.h"
#include "serial/ecomport.h"
#include "support/received_texts.h"

#include <cerrno>

namespace {

using testsupport::PageParametrageStateTest;
using testsupport::waitUntil;

// The caption a cleared label shows: the Undefined caption plus one space.
const QByteArray undefined = QByteArray(captions::Undefined) + ' ';

// Each test starts with the settings restored and ttyV0 open, the log emptied and the simulator's
// record cleared. Tests therefore see only what their own actions send.
class PageParametrageStateOpen : public PageParametrageStateTest {
protected:
    void SetUp() override {
        PageParametrageStateTest::SetUp();
        restoreAndOpen();
        log.clear();
        // The opening's status query reaches the record before it is cleared, however late the simulator reads.
        ASSERT_TRUE(enc0->waitForLines(1, 10000));
        enc0->clearReceived();
    }
};

// Clicking the LED opens the port. The log order shows the status query goes out before the state
// is saved as Etat=1.
TEST_F(PageParametrageStateTest, OpeningQueriesTheStatusThenSavesTheStateThenRefreshesTheTitle) {
    restore();
    page->Com_LedClick();
    ASSERT_TRUE(port.Connected());
    EXPECT_EQ(page->Com_Led.State(), lsOn);
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
    EXPECT_EQ(log, (QByteArrayList{"send PS_TEXT > Com_PS", "titrage Etat=1"}));
    EXPECT_TRUE(psShows("PS_TEXT="));
    // The answer lands in Com_PS in bold.
    EXPECT_EQ(page->Com_PS, (LabelState{"PS_TEXT=", true, true}));

    log.clear();
    page->Requete = "X";
    // A non-blank request enables Requete_Demander; closing the port must disable it again.
    page->RequeteChange(false);
    ASSERT_TRUE(page->Requete_Demander);
    page->Com_LedClick();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(page->Com_Led.State(), lsOff);
    EXPECT_EQ(page->Com_Etat, "Arr\xEAt\xE9");
    // Closing resets both labels to the undefined caption, no longer bold.
    EXPECT_EQ(page->Com_PS, (LabelState{undefined, false, true}));
    EXPECT_EQ(page->Com_Text, (LabelState{undefined, false, true}));
    EXPECT_FALSE(page->Requete_Demander);
    // Closing saves Etat=0 and sends nothing.
    EXPECT_EQ(log, QByteArrayList{"titrage Etat=0"});
}

TEST_F(PageParametrageStateOpen, SpinnersSaveWithoutResendingAnything) {
    // One handler serves both spinners, and the sender says which one changed. Each value goes to
    // its own key and into CurrentSendSettings, with nothing sent or logged.
    page->Com_Retard_PositionClick(PortChangeSender::Com_Retard_Position, 500);
    page->Com_Retard_PositionClick(PortChangeSender::Com_Delai_Position, 250);
    EXPECT_EQ(ini.ReadInteger(settings::SendDelay.section(), settings::SendDelay.key(), -1), 500);
    EXPECT_EQ(ini.ReadInteger(settings::ResponseTimeout.section(), settings::ResponseTimeout.key(), -1), 250);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(page->Com_PS.Caption, "PS_TEXT=");
    EXPECT_EQ(page->CurrentSendSettings().delayMs, 500);
    EXPECT_EQ(page->CurrentSendSettings().responseTimeoutMs, 250);
}

TEST_F(PageParametrageStateOpen, AListChangeAppliesSavesResendsAndQueriesTheEncoder) {
    // A list change reconfigures the simulator's line to 19200 and saves the rate. It logs the
    // state save before the status query. Until the answer arrives, Com_PS shows the pending
    // "Lecture..." caption, not bold.
    page->Com_Bps.Choose(page->Com_Bps.IndexOfNoCase("19200"));
    EXPECT_EQ(enc0->lineSettings().baudRate, 19200);
    EXPECT_EQ(ini.ReadString(settings::BaudRate.section(), settings::BaudRate.key()), "19200");
    EXPECT_EQ(log, (QByteArrayList{"titrage Etat=1", "send PS_TEXT > Com_PS"}));
    EXPECT_EQ(page->Com_PS, (LabelState{"Lecture...", false, true}));
    EXPECT_TRUE(psShows("PS_TEXT="));
    // The exchange raised RTS: the next save records the custom flow control.
    page->Com_PortChange(PortChangeSender::None);
    EXPECT_EQ(ini.ReadString(settings::FlowControl.section(), settings::FlowControl.key()), "Personnalis\xE9");
}

TEST_F(PageParametrageStateOpen, ChoosingAnotherPortClosesTheOldOneAndOpensTheNewOne) {
    // Choosing entry 1 while ttyV0 is open moves the link to ttyV1.
    page->Com_Port.Choose(1);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), machine.path("ttyV1"));
    // Both transitions saved the state; then the list's own change saved the port.
    EXPECT_EQ(log, (QByteArrayList{"titrage Etat=0", "send PS_TEXT > Com_PS", "titrage Etat=1", "titrage Etat=1",
                                   "send PS_TEXT > Com_PS"}));
    EXPECT_EQ(ini.ReadString(settings::PortName.section(), settings::PortName.key()), machine.path("ttyV1"));
    // drained waits for the send queue to empty. Only then are the received lines compared:
    // nothing on ttyV0, and both status queries on ttyV1.
    ASSERT_TRUE(drained());
    EXPECT_TRUE(enc0->receivedLines().isEmpty());
    EXPECT_TRUE(testsupport::Received(*enc1, QByteArrayList{"PS_TEXT", "PS_TEXT"}));
}

TEST_F(PageParametrageStateOpen, ChoosingAPortThatCannotBeOpenedLeavesTheLinkClosedAndThePortUnsaved) {
    // This first save stores ttyV0 as the Port. Choosing the stopped ttyV1 then throws, and the
    // saved Port stays ttyV0 while the list shows ttyV1.
    page->Com_PortChange(PortChangeSender::None);
    enc1->stop(); // its link goes: the entry stays in the list
    try {
        page->Com_Port.Choose(1);
        FAIL() << "the port opened";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code(), CE_OpenFailed);
    }
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(page->Com_Etat, "Arr\xEAt\xE9");
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "0");
    EXPECT_EQ(ini.ReadString(settings::PortName.section(), settings::PortName.key()), machine.path("ttyV0"));
    EXPECT_EQ(page->Com_Port.Text(), machine.path("ttyV1"));
}

TEST_F(PageParametrageStateOpen, SwitchingTheResponseWaitOffAndOn) {
    page->Requete = "STATUS";
    page->RequeteChange(true);
    page->Reponse = "ancienne";
    ASSERT_TRUE(page->Requete_Demander);

    // Turning the response wait off clears the request button, the answer box and Com_PS, and
    // saves "1". It records the state without a status query, and a title-label click then queues
    // nothing.
    page->Com_Delai_Desactiver_LabelClick();
    EXPECT_TRUE(page->Com_Delai_Desactiver);
    EXPECT_FALSE(page->WaitForResponse);
    EXPECT_FALSE(page->Requete_Demander);
    EXPECT_EQ(page->Reponse, "");
    EXPECT_EQ(page->Com_PS, (LabelState{captions::Undefined, false, true}));
    EXPECT_EQ(ini.ReadString(settings::ResponseWaitOff.section(), settings::ResponseWaitOff.key()), "1");
    EXPECT_EQ(log, QByteArrayList{"titrage Etat=1"}); // no status query while answers are not awaited
    page->Com_Text_LabelClick();
    EXPECT_TRUE(queue->isEmpty());

    log.clear();
    // Turning it back on re-enables the request button, records the state then queries the status,
    // and saves "0".
    page->Com_Delai_Desactiver_LabelClick();
    EXPECT_TRUE(page->WaitForResponse);
    EXPECT_TRUE(page->Requete_Demander);
    EXPECT_EQ(log, (QByteArrayList{"titrage Etat=1", "send PS_TEXT > Com_PS"}));
    EXPECT_EQ(ini.ReadString(settings::ResponseWaitOff.section(), settings::ResponseWaitOff.key()), "0");
}

TEST_F(PageParametrageStateOpen, EnterInTheRequestBoxSendsItAsTyped) {
    struct Row {
        const char* name;
        QByteArray requete;
        char key;
        bool port;
        bool sent;
    };
    // A request is sent only on Enter, with a non-blank box and the port open. It is sent as
    // typed, spaces included.
    const Row rows[] = {{"enter", "  PI?  ", '\r', true, true},
                        {"other key", "PI?", 'a', true, false},
                        {"blank request", "   ", '\r', true, false},
                        {"port closed", "PI?", '\r', false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The LED is clicked only when the port's state differs from the row's. The "port closed"
        // row therefore closes it and later rows stay closed.
        if (port.Connected() != row.port) page->Com_LedClick();
        // Earlier sends must finish before the log is cleared, or their entries could land in this
        // row's log.
        ASSERT_TRUE(drained());
        log.clear();
        page->Requete = row.requete;
        page->RequeteChange(true);
        EXPECT_EQ(page->RequeteKeyPress(row.key), row.sent);
        EXPECT_EQ(log, row.sent ? QByteArrayList{"send " + row.requete + " > Reponse"} : QByteArrayList{});
    }
}

TEST_F(PageParametrageStateOpen, AnswersReachTheirControlsWhateverTheyHold) {
    struct Row {
        const char* name;
        QByteArray reply; // raw bytes the encoder sends back
        AnswerTarget target;
        QByteArray shown;
    };
    const QByteArray big(65536, 'B');
    // An ampersand is doubled only in the label, not in the answer box. A zero byte ends the text
    // at "AB", and a 64 KiB answer arrives whole.
    const Row rows[] = {
        {"ampersand in a label", "Rock & Roll\r\n", AnswerTarget::Com_PS, "Rock && Roll"},
        {"ampersand in the box", "Rock & Roll\r\n", AnswerTarget::Reponse, "Rock & Roll"},
        {"zero byte", QByteArray("AB\0CD\r\n", 7), AnswerTarget::Reponse, "AB"},
        {"64 KiB", big + "\r\n", AnswerTarget::Reponse, big},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enc0->queueRawReply(row.reply);
        if (row.target == AnswerTarget::Reponse) {
            page->Requete = "Q";
            page->RequeteChange(true);
            page->Requete_DemanderClick();
            EXPECT_TRUE(waitUntil([&] { return page->Reponse == row.shown; }));
        } else {
            page->Com_PS_LabelClick();
            EXPECT_TRUE(psShows(row.shown));
            EXPECT_TRUE(page->Com_PS.Bold);
        }
        // The queue is empty before the next row queues its reply, so each reply meets its own
        // request.
        ASSERT_TRUE(drained());
    }
}

TEST_F(PageParametrageStateOpen, ALongRequestReachesTheEncoderWhole) {
    page->Requete = QByteArray(1000, 'R');
    page->RequeteChange(true);
    ASSERT_TRUE(page->RequeteKeyPress('\r'));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(testsupport::Received(*enc0, QByteArrayList{QByteArray(1000, 'R')}));
    // The simulator answers this request with the request followed by "=".
    EXPECT_TRUE(waitUntil([&] { return page->Reponse == QByteArray(1000, 'R') + "="; }));
}

TEST_F(PageParametrageStateOpen, TitleLabelsQueryTheEncoderAndRefresh) {
    // "  PS_TEXT==  " goes out as "PS_TEXT=?", so the command is trimmed before sending. The
    // double click only records the state again.
    page->Com_Commande = "  PS_TEXT==  ";
    page->Com_Text_LabelClick();
    page->Com_Text_LabelDblClick();
    EXPECT_EQ(log, (QByteArrayList{"send PS_TEXT=? > Com_Text", "titrage Etat=1"}));
    EXPECT_TRUE(waitUntil([&] { return page->Com_Text.Caption == "OK"; }));
    EXPECT_TRUE(page->Com_Text.Bold);

    log.clear();
    page->Com_Commande = "";
    page->Com_PS_LabelClick();
    // An empty command is still sent, as a bare line that ends with CRLF.
    EXPECT_EQ(log, QByteArrayList{"send  > Com_PS"});
    ASSERT_TRUE(drained());
    EXPECT_EQ(enc0->receivedBytes().right(2), "\r\n");

    page->ShowSentTitle("A & B");
    // The shown title has its ampersand doubled and is bold.
    EXPECT_EQ(page->Com_Text, (LabelState{"A && B", true, true}));
}

TEST_F(PageParametrageStateTest, PortErrorsShowTheirCauseInWordsInTheErrorLabelWithAHintForDeniedAccess) {
    struct Row {
        const char* name;
        int code, winCode;
        QByteArray cause; // shown before the error's own message
        bool hint;
    };
    // Each row has a code, an errno and the words shown before the message. The dialout hint comes
    // only with CE_OpenFailed plus EACCES; the same errno while writing carries no hint. An errno
    // with no words leaves the message alone, with no separator.
    const Row rows[] = {
        {"access denied: the group to join is on the page", CE_OpenFailed, EACCES,
         "Acc\xE8s refus\xE9 : ajoutez l'utilisateur au groupe dialout (sudo adduser $USER dialout), puis fermez et "
         "rouvrez la session",
         true},
        {"no such device", CE_OpenFailed, ENOENT, "P\xE9riph\xE9rique absent", false},
        {"device gone from its driver", CE_OpenFailed, ENXIO, "P\xE9riph\xE9rique absent", false},
        {"held by another program", CE_OpenFailed, EBUSY, "Port d\xE9j\xE0 utilis\xE9 par un autre programme", false},
        {"not a terminal", CE_SetStateFailed, ENOTTY, "Ce p\xE9riph\xE9rique n'est pas un port s\xE9rie", false},
        {"denied while writing: no group advice in the tooltip", CE_WriteFailed, EACCES,
         "Acc\xE8s refus\xE9 : ajoutez l'utilisateur au groupe dialout (sudo adduser $USER dialout), puis fermez et "
         "rouvrez la session",
         false},
        {"a number without words keeps the message alone", CE_WriteFailed, EDOM, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page->ShowError(EComPort(row.code, row.winCode));
        const QByteArray message = EComPort(row.code, row.winCode).Message();
        EXPECT_EQ(page->Com_Erreur, row.cause.isEmpty() ? message : row.cause + " \x96 " + message);
        EXPECT_EQ(page->Com_Erreur_Hint.contains("dialout"), row.hint);
    }
    // Other errors keep their message, with the ampersand doubled. Clicking the label resets it to
    // "(aucune) " and empties the hint.
    page->ShowError(AppError("A & B"));
    EXPECT_EQ(page->Com_Erreur, "A && B");
    page->Com_Erreur_LabelClick();
    EXPECT_EQ(page->Com_Erreur, "(aucune) ");
    EXPECT_EQ(page->Com_Erreur_Hint, "");
}

TEST_F(PageParametrageStateOpen, APortThatVanishesInAnExchangeShowsItsErrorAndOpensAgainWhenItComesBack) {
    // The simulator disappears mid-exchange. The error is shown, the port closes, reconnection
    // starts and PortOpen stays "1".
    enc0->vanish();
    page->Requete = "Q";
    page->RequeteChange(true);
    page->Requete_DemanderClick();
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    // The failed exchange is the first sign: the port is closed at once and retried, the user's wish kept.
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(supervisor->Reconnection.Active());
    EXPECT_EQ(page->Com_Etat, "Reconnexion\x85");
    EXPECT_FALSE(page->Com_Erreur.isEmpty());
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");

    // Recreating ttyV0 lets reconnection reopen it within 20 s. As with any opening, the status
    // query is the first line it gets.
    EncoderSimulator& back = machine.addEncoder("ttyV0");
    ASSERT_TRUE(waitUntil([&] { return port.Connected(); }, 20000));
    EXPECT_FALSE(supervisor->Reconnection.Active());
    EXPECT_EQ(page->Com_Etat, "Connect\xE9");
    EXPECT_TRUE(psShows("PS_TEXT="));
    EXPECT_EQ(back.receivedLines().first().text, "PS_TEXT");
}

TEST_F(PageParametrageStateTest, ClosingThePortAfterThePageIsGoneSavesNothing) {
    restore();
    page->Com_LedClick();
    ASSERT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
    // The queue and the page are destroyed before the port is closed, so the close has no page to
    // save through and PortOpen stays "1".
    queue.reset();
    page.reset();
    port.Close();
    EXPECT_EQ(ini.ReadString(settings::PortOpen.section(), settings::PortOpen.key()), "1");
}

} // namespace
