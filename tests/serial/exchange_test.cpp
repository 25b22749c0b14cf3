/*
 * Tests EchangerCommande against a simulated encoder behind an open TComPort. The command goes out
 * with CR LF, and bytes are collected until the encoder pauses longer than the timeout or a time
 * cap is reached; LastAnswerLine then reduces them to the last non-empty line, trimmed. The
 * ProgramState flags ChargementEnCours and ExchangeBusy block the call, and ExchangeBusy must be
 * clear whether the exchange returns or throws. Failures injected per device operation must come
 * back as EComPort with that operation's code and the errno as WinCode.
 */
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/exchange.h"
#include "support/simulated_port.h"
#include "support/wait.h"

#include <chrono>

namespace {

using namespace std::chrono;
using testsupport::DeviceOp;

// Each test gets a fresh ProgramState and a port that is already open.
class ExchangeTest : public testsupport::SimulatedPort {
protected:
    void SetUp() override {
        SimulatedPort::SetUp();
        port.Open();
    }
    ProgramState state;
};

struct AnswerRow {
    QByteArray collected;
    QByteArray answer;
};

// The answer is the last line (lines end at CR), trimmed; a lone LF separates nothing.
const AnswerRow kAnswerRows[] = {
    {"OK\r\n", "OK"},
    {"PS_TEXT=ABC\r\nOK\r\n", "OK"},
    {"", ""},
    {"\n\nERR\n", "ERR"},
    {"A\nB", "A\nB"},
    {"\r\n\r\n", ""},
    {"ONE\rTWO\r", "TWO"},
    {"ONE\r\nTWO\r\nTHREE\r\n", "THREE"}, // the last line, not the one after the first break
    {"  first line \r\n   last line  \r\n\r\n", "last line"},
    {"+\r\n\r\n", "+"},
    {QByteArray("AB\0CD\r\n", 7), QByteArray("AB\0CD", 5)},
};

// The collected bytes are percent-encoded in the failure message so CR, LF and NUL can be read.
TEST(LastAnswerLine, KeepsTheLastLineTrimmed) {
    for (const AnswerRow& r : kAnswerRows)
        EXPECT_EQ(LastAnswerLine(r.collected), r.answer) << r.collected.toPercentEncoding().constData();
}

TEST_F(ExchangeTest, AnswersCollectedOverTheLineAreCleaned) {
    for (const AnswerRow& r : kAnswerRows) {
        // An empty row cannot be queued as a raw reply, so the Silent dialect gives no answer
        // instead; the dialect goes back to OkNo after each row.
        if (!r.collected.isEmpty())
            sim.queueRawReply(r.collected);
        else
            sim.setDialect(EncoderSimulator::Dialect::Silent);
        EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT?", 100), r.answer)
            << r.collected.toPercentEncoding().constData();
        sim.setDialect(EncoderSimulator::Dialect::OkNo);
    }
}

TEST_F(ExchangeTest, CommandGoesOutWithCrLfAndAnswersFollowTheEncoder) {
    struct Row {
        EncoderSimulator::Dialect dialect;
        QByteArray command;
        QByteArray answer;
    };
    const Row rows[] = {
        {EncoderSimulator::Dialect::OkNo, "PS_TEXT=NOEL A PARIS", "OK"},
        {EncoderSimulator::Dialect::OkNo, "PS_TEXT?", "NOEL A PARIS"},
        {EncoderSimulator::Dialect::OkNo, "PS_TEXT", "PS_TEXT=NOEL A PARIS"},
        {EncoderSimulator::Dialect::OkNo, "RT?", "NO"},
        {EncoderSimulator::Dialect::PlusBang, "RT=RADIO & CO", "+"},
        {EncoderSimulator::Dialect::PlusBang, "RT?", "RADIO & CO"},
        {EncoderSimulator::Dialect::PlusBang, "PI?", "!"},
        {EncoderSimulator::Dialect::Silent, "PS_TEXT?", ""},
        {EncoderSimulator::Dialect::OkNo, "", "NO"}, // an empty command is a bare line end
    };
    // Each command plus CR LF is added here, the empty one too, so the final check shows every
    // command went out exactly once and in order, even when the encoder stayed silent.
    QByteArray expectedBytes;
    for (const Row& r : rows) {
        sim.setDialect(r.dialect);
        EXPECT_EQ(EchangerCommande(port, state, r.command, 100), r.answer) << r.command.constData();
        expectedBytes += r.command + "\r\n";
    }
    EXPECT_EQ(sim.receivedBytes(), expectedBytes);
}

// Each flag is set in turn. The call returns empty without touching the port, shown by DTR still
// being disabled, and leaves the flag set because the exchange did not set it.
TEST_F(ExchangeTest, NothingHappensOnAClosedOrBusyPort) {
    // Settings being applied, then an exchange running already.
    for (bool* mark : {&state.ChargementEnCours, &state.ExchangeBusy}) {
        *mark = true;
        EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT?", 100), QByteArray());
        EXPECT_TRUE(*mark);
        EXPECT_EQ(port.FlowControl().ControlDTR(), dtrDisable) << "a refused exchange changes nothing";
        *mark = false;
    }
    port.Close();
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT?", 100), QByteArray());
    port.Open();
    // After reopening, the device has received only "PS_TEXT=X", so the refused calls wrote
    // nothing.
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT=X", 100), "OK");
    ASSERT_EQ(sim.receivedLines().size(), 1);
    EXPECT_EQ(sim.receivedLines()[0].text, "PS_TEXT=X");
}

// Hardware flow control is asked for first so the test can see the exchange override it: with DTR
// and RTS enabled the mode reads fcCustom, the read interval takes the timeout, and no event mask
// is left.
TEST_F(ExchangeTest, LeavesDtrRtsAndReadIntervalSetAndTheBusyMarkClear) {
    port.FlowControl().SetFlowControl(fcHardware);
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT=A", 150), "OK");
    EXPECT_FALSE(state.ExchangeBusy);
    EXPECT_EQ(port.FlowControl().ControlDTR(), dtrEnable);
    EXPECT_EQ(port.FlowControl().ControlRTS(), rtsEnable);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcCustom);
    EXPECT_EQ(port.Timeouts().ReadInterval(), 150);
    EXPECT_TRUE(port.Events().isEmpty());
}

TEST_F(ExchangeTest, BurstsWithinTheTimeoutMakeOneAnswerLongerPausesEndIt) {
    sim.setEcho(true); // "PS_TEXT=ABC" CR LF "OK" CR LF
    sim.setBursts(4, 60);
    // Gaps shorter than the 300 ms timeout keep the collection going, so echo and reply form one
    // answer whose last line is OK.
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT=ABC", 300), "OK");

    sim.setBursts(2, 600);
    sim.clearReceived();
    // A 100 ms timeout against 600 ms pauses ends the collection after the first burst, and the
    // rest arrives after the call has returned.
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT=XYZ", 100), "PS_TEXT=X") << "the rest stays in the driver";
    // The test waits until the rest is in the driver, so the next exchange has to collect it
    // before its own reply.
    ASSERT_TRUE(testsupport::waitUntil([&] { return port.PendingInput() > 0; }, 5000));
    sim.setBursts(1, 0);
    sim.setEcho(false);
    // The next exchange collects the rest first, then its own answer.
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT", 100), "PS_TEXT=XYZ");
}

// An encoder that never stops talking keeps every gap short. At least 1900 ms shows the call ran
// until a cap rather than the 100 ms timeout, and less than 15 s shows the cap ends it.
TEST_F(ExchangeTest, AnEncoderThatNeverFallsSilentIsCutOff) {
    sim.setEndlessTalk(true, 10);
    const auto start = steady_clock::now();
    const QByteArray answer = EchangerCommande(port, state, "PS_TEXT?", 100);
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    sim.setEndlessTalk(false);
    EXPECT_EQ(answer.left(3), "BLA") << answer.constData();
    EXPECT_GE(took, 1900) << "the talker kept the line busy, the exchange waited for the cap";
    EXPECT_LT(took, 15000) << "the exchange must end at its cap";
    EXPECT_FALSE(state.ExchangeBusy);
}

// 64 KiB with an LF every 1000 bytes: lone LFs split nothing, so the whole body must be collected
// before the final CR LF line can be the answer.
TEST_F(ExchangeTest, LargeAnswersAreCollectedWhole) {
    QByteArray big(64 * 1024, 'x');
    for (int i = 1000; i < big.size(); i += 1000)
        big[i] = '\n';
    sim.queueRawReply(big + "\r\nLAST LINE\r\n");
    EXPECT_EQ(EchangerCommande(port, state, "DUMP", 500), "LAST LINE");
}

TEST_F(ExchangeTest, ErrorsPropagateAndClearTheBusyMark) {
    struct Row {
        DeviceOp op;
        int code;
    };
    const Row rows[] = {{DeviceOp::LineSettings, CE_SetStateFailed}, {DeviceOp::Timeouts, CE_TimeoutsFailed},
                        {DeviceOp::Write, CE_WriteFailed},           {DeviceOp::Wait, CE_WaitFailed},
                        {DeviceOp::Pending, CE_ClearComFailed},      {DeviceOp::Read, CE_ReadFailed}};
    // The timeout grows by one each round, so every round also passes a timeout different from the
    // one before.
    int timeout = 100;
    for (const Row& r : rows) {
        // Settings are sent only when they change: start each round from values the exchange will change.
        failures.clear();
        port.FlowControl().SetControlDTR(dtrDisable);
        port.Timeouts().SetReadInterval(-1);
        // Only this row's operation fails, and its EIO must come back as WinCode with the code for
        // that operation.
        failures[r.op] = EIO;
        try {
            EchangerCommande(port, state, "PS_TEXT?", ++timeout);
            ADD_FAILURE() << "no error for op " << int(r.op);
        } catch (const EComPort& e) {
            EXPECT_EQ(e.Code(), r.code);
            EXPECT_EQ(e.WinCode(), EIO);
        }
        // After each failure the busy mark is clear and the port is still connected: a failing
        // operation does not close the port.
        EXPECT_FALSE(state.ExchangeBusy) << "op " << int(r.op);
        EXPECT_TRUE(port.Connected());
    }
    failures.clear();
    // Whatever the failed rounds left in the driver is read and thrown away, so the final exchange
    // sees only its own reply.
    port.PendingInput(); // the device still works
    port.ReadText(int(port.PendingInput()));
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT=OK AGAIN", 100), "OK");
}

TEST_F(ExchangeTest, EncoderVanishingMidExchangeRaisesAndTheProgramGoesOn) {
    // The encoder disappears during the exchange. Which of wait, pending count or read fails first
    // depends on timing, so any of the three codes is accepted.
    sim.setVanishOnLine(1);
    try {
        EchangerCommande(port, state, "PS_TEXT=GONE", 200);
        ADD_FAILURE() << "no error";
    } catch (const EComPort& e) {
        EXPECT_TRUE(e.Code() == CE_WaitFailed || e.Code() == CE_ClearComFailed || e.Code() == CE_ReadFailed)
            << e.Message().constData();
    }
    EXPECT_FALSE(state.ExchangeBusy);
    // Later exchanges keep raising rather than hanging, and Close raises too, yet the port still
    // ends disconnected.
    EXPECT_THROW(EchangerCommande(port, state, "PS_TEXT=AGAIN", 100), EComPort);
    EXPECT_FALSE(state.ExchangeBusy);
    EXPECT_THROW(port.Close(), EComPort);
    EXPECT_FALSE(port.Connected());
}

// A silent encoder makes the call wait one full timeout and return empty; the 5 ms slack allows
// for clock rounding.
TEST_F(ExchangeTest, SilentEncoderCostsOneTimeout) {
    sim.setDialect(EncoderSimulator::Dialect::Silent);
    const auto start = steady_clock::now();
    EXPECT_EQ(EchangerCommande(port, state, "PS_TEXT?", 300), QByteArray());
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 295);
}

} // namespace
