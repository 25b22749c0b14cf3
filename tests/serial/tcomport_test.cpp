/*
 * Tests TComPort on a pseudo-terminal driven by an encoder simulator. The SimulatedPort fixture's
 * failures map makes chosen device operations fail with a given errno. Line settings are stored at
 * once, and reach the device when changed on an open port or at Open. Opening and closing notify
 * registered links first, then the owner's callbacks. Renaming, failed opens, reads, writes and
 * waits, a device that vanishes under an open port, and SetConnected deferred while loading are
 * each covered. Failures come out as EComPort exceptions; raised turns a call into the exception
 * it threw, so each outcome is checked in one expression.
 */
#include "platform/serialstopevent.h"
#include "serial/ecomport.h"
#include "support/files.h"
#include "support/simulated_port.h"
#include "support/wait.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <unistd.h>

namespace {

using testsupport::DeviceOp;
using testsupport::SimulatedPort;

// Runs call and returns the EComPort it raised (code 0 when nothing was raised).
EComPort raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const EComPort& e) {
        return e;
    }
    return EComPort(0, -1);
}

class ComPortTest : public SimulatedPort {};

// One setting case: a name for SCOPED_TRACE, the calls that change the port, and the checks on
// what the simulator reports of the device's line.
struct LineRow {
    const char* name;
    std::function<void(TComPort&)> configure;
    std::function<void(const EncoderSimulator::LineSettings&)> check;
};

TEST_F(ComPortTest, LineSettingsReachTheDeviceWhenChangedAndWhenOpened) {
    using S = EncoderSimulator::LineSettings;
    const LineRow rows[] = {
        {"defaults", [](TComPort&) {},
         [](const S& s) {
             EXPECT_EQ(s.baudRate, 9600);
             EXPECT_EQ(s.dataBits, 8);
             EXPECT_FALSE(s.parity);
             EXPECT_FALSE(s.twoStopBits);
             EXPECT_FALSE(s.rtsCts);
             EXPECT_FALSE(s.xonXoffIn || s.xonXoffOut);
             EXPECT_TRUE(s.raw);
         }},
        {"115200", [](TComPort& p) { p.SetBaudRate(br115200); }, [](const S& s) { EXPECT_EQ(s.baudRate, 115200); }},
        {"14400", [](TComPort& p) { p.SetBaudRate(br14400); }, [](const S& s) { EXPECT_EQ(s.baudRate, 14400); }},
        {"56000", [](TComPort& p) { p.SetBaudRate(br56000); }, [](const S& s) { EXPECT_EQ(s.baudRate, 56000); }},
        {"128000", [](TComPort& p) { p.SetBaudRate(br128000); }, [](const S& s) { EXPECT_EQ(s.baudRate, 128000); }},
        {"256000", [](TComPort& p) { p.SetBaudRate(br256000); }, [](const S& s) { EXPECT_EQ(s.baudRate, 256000); }},
        {"custom",
         [](TComPort& p) {
             p.SetCustomBaudRate(31250);
             p.SetBaudRate(brCustom);
         },
         [](const S& s) { EXPECT_EQ(s.baudRate, 31250); }},
        {"two stop bits", [](TComPort& p) { p.SetStopBits(sbTwoStopBits); },
         [](const S& s) { EXPECT_TRUE(s.twoStopBits); }},
        {"one and a half stop bits become two", [](TComPort& p) { p.SetStopBits(sbOne5StopBits); },
         [](const S& s) { EXPECT_TRUE(s.twoStopBits); }},
        {"hardware flow", [](TComPort& p) { p.FlowControl().SetFlowControl(fcHardware); },
         [](const S& s) {
             EXPECT_TRUE(s.rtsCts);
             EXPECT_FALSE(s.xonXoffIn || s.xonXoffOut);
         }},
        {"software flow with own characters",
         [](TComPort& p) {
             // One above the usual XON and XOFF characters, so a device that kept its defaults
             // would fail the check on the characters.
             p.FlowControl().SetXonChar(0x11 + 1);
             p.FlowControl().SetXoffChar(0x13 + 1);
             p.FlowControl().SetFlowControl(fcSoftware);
         },
         [](const S& s) {
             EXPECT_FALSE(s.rtsCts);
             EXPECT_TRUE(s.xonXoffIn && s.xonXoffOut);
             EXPECT_EQ(s.xonChar, 0x12);
             EXPECT_EQ(s.xoffChar, 0x14);
         }},
        // A pseudo-terminal keeps 8 data bits without parity and takes the rest: not an error.
        {"seven bits, parity, two stop bits on a pty",
         [](TComPort& p) {
             p.SetDataBits(dbSeven);
             p.Parity().SetBits(prEven);
             p.SetStopBits(sbTwoStopBits);
         },
         [](const S& s) {
             EXPECT_EQ(s.dataBits, 8);
             EXPECT_FALSE(s.parity);
             EXPECT_TRUE(s.twoStopBits);
         }},
        {"mark parity on a pty", [](TComPort& p) { p.Parity().SetBits(prMark); },
         [](const S& s) { EXPECT_FALSE(s.parity); }},
        {"five bits on a pty", [](TComPort& p) { p.SetDataBits(dbFive); },
         [](const S& s) { EXPECT_EQ(s.dataBits, 8); }},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new port for each row, so that settings from earlier rows cannot carry over into this
        // one.
        TComPort fresh;
        fresh.SetPort(sim.slavePath());
        fresh.Open();
        row.configure(fresh); // applied to the open device
        row.check(sim.lineSettings());
        // Closes the first port, so the second one opens the same pseudo-terminal from a closed
        // state and must apply the stored settings itself.
        fresh.Close();
        TComPort other;
        other.SetPort(sim.slavePath());
        row.configure(other); // stored while closed, applied by Open
        other.Open();
        row.check(sim.lineSettings());
    }
}

// The fixture's port starts at 9600 baud with no parity, so setting those again is no change. Only
// calls that really change a value reach the device, and only they can meet the injected failure.
TEST_F(ComPortTest, SettingsAreAppliedOnlyWhenTheyChangeOnAnOpenPortOutsideUpdates) {
    port.Open();
    failures[DeviceOp::LineSettings] = EIO;
    EXPECT_EQ(raised([&] { port.SetBaudRate(br9600); }).Code(), 0) << "unchanged value applied";
    EXPECT_EQ(raised([&] { port.Parity().SetBits(prNone); }).Code(), 0);
    const EComPort e = raised([&] { port.SetBaudRate(br19200); });
    EXPECT_EQ(e.Code(), CE_SetStateFailed);
    EXPECT_EQ(e.Message(), "Echec de la fonction SetCommState (Error: 5)");
    // The value is stored before it is applied, so a refused value still reads back from the port.
    EXPECT_EQ(port.BaudRate(), br19200) << "the refused value stays stored";
    EXPECT_TRUE(port.Connected()) << "a refused setting leaves the port open";
    // The flow-control mode is re-applied even when it does not change.
    EXPECT_EQ(raised([&] { port.FlowControl().SetFlowControl(fcNone); }).Code(), CE_SetStateFailed);

    // Between BeginUpdate and EndUpdate, changes are only stored. EndUpdate applies them all, so
    // the failure appears at EndUpdate instead of at SetDataBits.
    port.BeginUpdate();
    EXPECT_EQ(raised([&] { port.SetDataBits(dbSeven); }).Code(), 0);
    EXPECT_EQ(raised([&] { port.EndUpdate(); }).Code(), CE_SetStateFailed);

    failures.erase(DeviceOp::LineSettings);
    failures[DeviceOp::Timeouts] = EINVAL;
    // Setting -1 raises nothing while 100 raises, so only the second reached the device's
    // timeouts.
    EXPECT_EQ(raised([&] { port.Timeouts().SetReadInterval(-1); }).Code(), 0);
    EXPECT_EQ(raised([&] { port.Timeouts().SetReadInterval(100); }).Code(), CE_TimeoutsFailed);
    failures.erase(DeviceOp::Timeouts);
    failures[DeviceOp::Buffer] = EINVAL;
    EXPECT_EQ(raised([&] { port.Buffer().SetInputSize(2048); }).Code(), CE_SetupComFailed);
    failures.clear();

    // Once the port is closed, no setting reaches the device, so the injected failure is never
    // met, and the new value is still stored.
    port.Close();
    failures[DeviceOp::LineSettings] = EIO;
    EXPECT_EQ(raised([&] { port.SetBaudRate(br38400); }).Code(), 0) << "closed ports apply nothing";
    EXPECT_EQ(port.BaudRate(), br38400);
}

TEST_F(ComPortTest, OpenAndCloseTellLinksFirstThenTheOwner) {
    std::vector<std::string> seen;
    TComLink link;
    link.OnConn = [&](bool on) { seen.push_back(on ? "link on" : "link off"); };
    port.RegisterLink(&link);
    port.OnAfterOpen = [&] { seen.push_back("after open " + std::to_string(port.Connected())); };
    port.OnAfterClose = [&] { seen.push_back("after close " + std::to_string(port.Connected())); };

    // The second SetConnected(true) and the Open that follows find the port already open and
    // report nothing. Close on a closed port does the same.
    port.SetConnected(true);
    port.SetConnected(true);
    port.Open();
    port.SetConnected(false);
    port.Close();
    // The links hear before the owner. Connected already reads 1 in OnAfterOpen and 0 in
    // OnAfterClose.
    EXPECT_EQ(seen, (std::vector<std::string>{"link on", "after open 1", "link off", "after close 0"}));

    // Registering the same link twice, and removing a link that is not registered, both raise
    // CE_RegFailed.
    EXPECT_EQ(raised([&] { port.RegisterLink(&link); }).Code(), CE_RegFailed);
    port.UnRegisterLink(&link);
    EXPECT_EQ(raised([&] { port.UnRegisterLink(&link); }).Code(), CE_RegFailed);
    port.Open();
    // Only OnAfterOpen adds an entry, so the count goes from four to five.
    EXPECT_EQ(seen.size(), 5u) << "a removed link is not told";
}

TEST_F(ComPortTest, ALinkRemovedByAnotherLinksCallbackIsNotCalled) {
    TComLink first, second;
    int secondCalls = 0;
    // Removes second while the links are being notified. The notification loop must then skip it,
    // not call a link that is no longer registered.
    first.OnConn = [&](bool) { port.UnRegisterLink(&second); };
    second.OnConn = [&](bool) { ++secondCalls; };
    port.RegisterLink(&first);
    port.RegisterLink(&second);
    port.Open();
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(ComPortTest, ModemLinesOfAPseudoTerminalReadOff) {
    TComLink link;
    std::vector<bool> cts;
    link.OnCTSChange = [&](bool on) { cts.push_back(on); };
    port.RegisterLink(&link);
    port.Open(); // a pty has no modem lines: not an error
    port.Close();
    // One report at Open and one at Close, both off, because a pseudo-terminal has no CTS line to
    // read.
    EXPECT_EQ(cts, (std::vector<bool>{false, false}));
}

TEST_F(ComPortTest, PortSetterReopensOnlyOnANewName) {
    EncoderSimulator second;
    ASSERT_TRUE(second.start());
    int transitions = 0;
    port.OnAfterOpen = [&] { ++transitions; };
    port.OnAfterClose = [&] { ++transitions; };
    port.Open();
    // Same name as the open device: no close and no reopen, so the count stays at the single open.
    port.SetPort(sim.slavePath());
    EXPECT_EQ(transitions, 1) << "same name: neither closed nor reopened";

    port.SetPort(second.slavePath());
    // A new name on an open port closes it and opens the new device: two more transitions, making
    // three.
    EXPECT_EQ(transitions, 3);
    EXPECT_TRUE(port.Connected());
    port.WriteText("HELLO\r\n");
    EXPECT_TRUE(second.waitForLines(1, 5000));
    EXPECT_TRUE(sim.receivedLines().isEmpty());

    // Once closed, a rename only stores the name and does not open anything.
    port.Close();
    port.SetPort(sim.slavePath());
    EXPECT_FALSE(port.Connected()) << "a closed port stays closed";
}

// Each case is tried three times. Repeated failures must give the same error and never run
// OnAfterOpen. The descriptor count at the end shows that no failed attempt left a file open.
TEST_F(ComPortTest, FailedOpensLeaveThePortClosedWithoutLeaks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray plainFile = QFile::encodeName(dir.filePath("plain"));
    {
        QFile f(dir.filePath("plain"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a terminal");
    }
    struct Row {
        QByteArray name;
        int injected; // errno the device's open reports, 0 for the real outcome
        int code;
        QByteArray message;
    };
    const Row rows[] = {
        {"/dev/ttyNoSuchPort", 0, CE_OpenFailed, "Impossible d'ouvrir le port COM (Error: 2)"},
        {"NoSuchPort", 0, CE_OpenFailed, "Impossible d'ouvrir le port COM (Error: 2)"},
        {"", 0, CE_OpenFailed, "Impossible d'ouvrir le port COM (Error: 21)"}, // "/dev/" is a folder
        {plainFile, 0, CE_SetStateFailed, "Echec de la fonction SetCommState (Error: 25)"},
        {sim.slavePath(), EACCES, CE_OpenFailed, "Impossible d'ouvrir le port COM (Error: 13)"},
        {sim.slavePath(), EBUSY, CE_OpenFailed, "Impossible d'ouvrir le port COM (Error: 16)"},
    };
    int afterOpen = 0;
    port.OnAfterOpen = [&] { ++afterOpen; };
    const int before = testsupport::descriptorCount();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.constData());
        failures.clear();
        // Rows with an injected errno use the real simulator device, so the message comes only
        // from the injected value: EACCES shows as 13 and EBUSY as 16.
        if (r.injected) failures[DeviceOp::Open] = r.injected;
        port.SetPort(r.name);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const EComPort e = raised([&] { port.SetConnected(true); });
            EXPECT_EQ(e.Code(), r.code);
            EXPECT_EQ(e.Message(), r.message);
            EXPECT_FALSE(port.Connected());
        }
    }
    EXPECT_EQ(afterOpen, 0);
    EXPECT_EQ(testsupport::descriptorCount(), before);
    QFile f(dir.filePath("plain"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "not a terminal") << "opening must not alter a plain file";
}

// A file with no permissions at all makes the real open fail. Root is skipped because it can still
// open the file.
TEST_F(ComPortTest, DeviceWithoutRightsGivesErrorThirteenWithoutRoot) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens any device whatever its rights; the message is checked with an injected EACCES";
    QTemporaryDir dir;
    const QString path = dir.filePath("locked");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::Permissions()));
    port.SetPort(QFile::encodeName(path));
    EXPECT_EQ(raised([&] { port.Open(); }).Message(), "Impossible d'ouvrir le port COM (Error: 13)");
}

TEST_F(ComPortTest, TransfersOnAnOpenPort) {
    // A closed port raises for a non-empty write and for a read of at least one byte.
    EXPECT_EQ(raised([&] { port.WriteText("X"); }).Message(), "Port non ouvert");
    EXPECT_EQ(raised([&] { port.ReadText(4); }).Message(), "Port non ouvert");
    // An empty write and a zero-length read return at once, even on a closed port.
    EXPECT_EQ(port.WriteText(""), 0);
    EXPECT_EQ(port.ReadText(0), QByteArray());
    port.Open();
    EXPECT_EQ(port.WriteText(""), 0);
    EXPECT_EQ(port.WriteText("PS_TEXT=A\r\n"), 11);
    ASSERT_TRUE(sim.waitForLines(1, 5000));
    EXPECT_EQ(sim.receivedBytes(), "PS_TEXT=A\r\n");
    // Nothing has arrived yet, and a negative count returns an empty result without raising.
    EXPECT_EQ(port.ReadText(-1), QByteArray());

    TComEvents events{evRxChar};
    // Blocks for up to 5000 ms until input is reported. The set is left holding the events that
    // happened.
    port.WaitForEvent(events, nullptr, 5000);
    ASSERT_TRUE(events.contains(evRxChar));
    // The simulator's answer to the line is four bytes; it is read in two parts to show how much
    // input stays pending between reads.
    ASSERT_TRUE(testsupport::waitUntil([&] { return port.PendingInput() == 4; }, 5000));
    EXPECT_EQ(port.ReadText(2), "OK");
    EXPECT_EQ(port.PendingInput(), 2);
    // Asking for 100 bytes returns only the 2 that are waiting, without blocking for the rest.
    EXPECT_EQ(port.ReadText(100), "\r\n") << "a read returns what is there";
    EXPECT_EQ(port.PendingInput(), 0);
}

TEST_F(ComPortTest, WaitForEventEndsEmptyOnTimeoutAndOnStop) {
    port.Open();
    TComEvents events{evRxChar};
    // On a timeout the set is emptied, so an empty set is how a caller tells that nothing
    // happened.
    port.WaitForEvent(events, nullptr, 50);
    EXPECT_TRUE(events.isEmpty());

    platform::SerialStopEvent stop;
    stop.signal();
    events = {evRxChar};
    // The stop event is signalled before the call, so the wait returns at once even with a 60,000
    // ms limit.
    port.WaitForEvent(events, &stop, 60000); // ends at once
    EXPECT_TRUE(events.isEmpty());

    // Input waiting does not end a wait that does not ask for it.
    port.WriteText("PS_TEXT?\r\n");
    ASSERT_TRUE(testsupport::waitUntil([&] { return port.PendingInput() > 0; }, 5000));
    // Input is pending, but the wait asks only for evTxEmpty. It still times out with an empty
    // set.
    events = {evTxEmpty};
    port.WaitForEvent(events, nullptr, 50);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ComPortTest, DeviceThatVanishesRaisesAndCanStillBeClosed) {
    int afterClose = 0;
    port.OnAfterClose = [&] { ++afterClose; };
    port.Open();
    sim.vanish();
    ASSERT_TRUE(testsupport::waitUntil([&] { return sim.hasVanished(); }, 5000));
    // Counted while the port still holds its descriptor, so the -1 checked below is that
    // descriptor being released.
    const int withPort = testsupport::descriptorCount();
    TComEvents events{evRxChar};
    EXPECT_EQ(raised([&] { port.WaitForEvent(events, nullptr, 1000); }).Message(),
              "Echec de la m\xE9thode WaitForEvent (Error: 5)");
    EXPECT_EQ(raised([&] { port.WriteText("X\r\n"); }).Message(), "Echec de la fonction WriteFile (Error: 5)");
    EXPECT_EQ(raised([&] { port.PendingInput(); }).Code(), CE_ClearComFailed);
    EXPECT_EQ(raised([&] { port.ReadText(10); }).Message(), "Echec de la fonction ReadFile (Error: 5)");
    // Each failed transfer raises with its own message or code, and still leaves the port open
    // until Close is called.
    EXPECT_TRUE(port.Connected()) << "failed transfers leave the port open";

    // Close raises the purge failure but still marks the port closed, runs OnAfterClose once and
    // releases the descriptor.
    EXPECT_EQ(raised([&] { port.Close(); }).Message(), "Echec de la fonction PurgeComm (Error: 5)");
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(afterClose, 1);
    EXPECT_EQ(testsupport::descriptorCount(), withPort - 1) << "the descriptor of a vanished device is released";
}

TEST_F(ComPortTest, ConnectedWhileLoadingIsRecordedAndOpensAtTheEnd) {
    // While loading, SetConnected(true) only records the request. The port stays closed, so a
    // write raises CEPortNotOpen.
    port.SetLoading(true);
    port.SetConnected(true);
    EXPECT_EQ(raised([&] { port.WriteText("X"); }).Code(), CEPortNotOpen);
    // Leaving the loading state carries out the recorded request, and the port opens.
    port.SetLoading(false);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.WriteText("A\r\n"), 3);
    EXPECT_TRUE(sim.waitForLines(1, 5000));
}

TEST_F(ComPortTest, DestroyingAnOpenPortReleasesItQuietly) {
    const int before = testsupport::descriptorCount();
    int calls = 0;
    {
        // An open port going out of scope must give its descriptor back without any explicit
        // Close.
        TComPort local;
        local.SetPort(sim.slavePath());
        local.OnAfterClose = [&] { ++calls; };
        local.Open();
        EXPECT_EQ(testsupport::descriptorCount(), before + 1);
    }
    EXPECT_EQ(testsupport::descriptorCount(), before);
    // Destruction closes the port without calling OnAfterClose.
    EXPECT_EQ(calls, 0);
}

} // namespace
