/*
 * Tests the serial port value types: conversion of baud rate, data bits, stop bits, parity and
 * flow control between enum values and the texts shown to users, the flow-control mode derived
 * from and written into the separate RTS, CTS and XON/XOFF fields of a TComPort's flow-control
 * object, the TComEvents set, and the defaults of a new TComPort. Derivation and writing go
 * through the same FlowControl() object, so a mode written must read back as itself.
 */
#include "serial/com_types.h"
#include "serial/tcomport.h"

#include <gtest/gtest.h>

namespace {

// The lists fix both the texts and their order; the accented letter of the flow-control texts is
// the single byte \xE9.
TEST(ComTypes, TextFormsInOrdinalOrder) {
    EXPECT_EQ(BaudRateTexts(), (QByteArrayList{"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                                               "19200", "38400", "56000", "57600", "115200", "128000", "256000"}));
    EXPECT_EQ(DataBitsTexts(), (QByteArrayList{"5", "6", "7", "8"}));
    EXPECT_EQ(StopBitsTexts(), (QByteArrayList{"1", "1.5", "2"}));
    EXPECT_EQ(ParityTexts(), (QByteArrayList{"Aucune", "Impaire", "Paire", "Marque", "Espace"}));
    EXPECT_EQ(FlowControlTexts(), (QByteArrayList{"Mat\xE9riel", "Logiciel", "Aucun", "Personnalis\xE9"}));
    EXPECT_EQ(BaudRateToText(br56000), "56000");
    EXPECT_EQ(StopBitsToText(sbOne5StopBits), "1.5");
    EXPECT_EQ(ParityToText(prSpace), "Espace");
    EXPECT_EQ(FlowControlToText(fcHardware), "Mat\xE9riel");
    EXPECT_EQ(DataBitsToText(dbSeven), "7");
    EXPECT_EQ(BaudRateValue(br128000), 128000);
    // brCustom carries no fixed rate, so its value is 0; the custom rate is held apart, as
    // CustomBaudRate.
    EXPECT_EQ(BaudRateValue(brCustom), 0);
}

TEST(ComTypes, EveryTextFormReadsBackToItsValue) {
    // Each loop runs from the first to the last enumerator of a type, so the values must be
    // contiguous, and every text must convert back to the value it came from.
    for (int v = brCustom; v <= br256000; ++v)
        EXPECT_EQ(TextToBaudRate(BaudRateToText(TBaudRate(v))), v);
    for (int v = dbFive; v <= dbEight; ++v)
        EXPECT_EQ(TextToDataBits(DataBitsToText(TDataBits(v))), v);
    for (int v = sbOneStopBit; v <= sbTwoStopBits; ++v)
        EXPECT_EQ(TextToStopBits(StopBitsToText(TStopBits(v))), v);
    for (int v = prNone; v <= prSpace; ++v)
        EXPECT_EQ(TextToParity(ParityToText(TParityBits(v))), v);
    for (int v = fcHardware; v <= fcCustom; ++v)
        EXPECT_EQ(TextToFlowControl(FlowControlToText(TFlowControl(v))), v);
}

TEST(ComTypes, TextsIgnoreCaseAndUnknownTextsFallBack) {
    // Matching ignores case but not spaces or near values: "9601" and " 19200" are unknown and
    // give the fallback br9600, as the empty text does.
    EXPECT_EQ(TextToBaudRate("custom"), brCustom);
    EXPECT_EQ(TextToBaudRate("CUSTOM"), brCustom);
    EXPECT_EQ(TextToBaudRate("9601"), br9600);
    EXPECT_EQ(TextToBaudRate(""), br9600);
    EXPECT_EQ(TextToBaudRate(" 19200"), br9600);
    // Each type has its own fallback: dbEight, sbOneStopBit for "1,5" written with a comma,
    // prNone, and fcCustom for flow control.
    EXPECT_EQ(TextToDataBits("4"), dbEight);
    EXPECT_EQ(TextToStopBits("1,5"), sbOneStopBit);
    EXPECT_EQ(TextToParity(""), prNone);
    EXPECT_EQ(TextToParity("PAIRE"), prEven);
    EXPECT_EQ(TextToParity("impaire"), prOdd);
    EXPECT_EQ(TextToFlowControl("logiciel"), fcSoftware);
    EXPECT_EQ(TextToFlowControl("MAT\xE9RIEL"), fcHardware);
    EXPECT_EQ(TextToFlowControl("Materiel"), fcCustom); // the accent is part of the text
    EXPECT_EQ(TextToFlowControl("anything"), fcCustom);
}

// One set of flow-control fields and the mode expected to be derived from them.
struct FlowRow {
    TRTSFlowControl rts;
    bool outCts;
    bool xonOut;
    bool xonIn;
    TFlowControl derived;
};

TEST(ComTypes, DerivedFlowControlMode) {
    // Only three mixes name a plain mode: RTS handshake with CTS output flow and no XON/XOFF is
    // hardware, RTS disabled with XON/XOFF both ways and no CTS is software, all off is none; any
    // other mix, XON/XOFF one way only included, is custom.
    const FlowRow rows[] = {
        {rtsHandshake, true, false, false, fcHardware}, {rtsDisable, false, true, true, fcSoftware},
        {rtsDisable, false, false, false, fcNone},      {rtsEnable, false, false, false, fcCustom},
        {rtsToggle, false, false, false, fcCustom},     {rtsHandshake, false, false, false, fcCustom},
        {rtsHandshake, true, true, false, fcCustom},    {rtsDisable, true, false, false, fcCustom},
        {rtsDisable, false, true, false, fcCustom},     {rtsDisable, false, false, true, fcCustom},
        {rtsDisable, true, true, true, fcCustom},       {rtsEnable, false, true, true, fcCustom},
    };
    for (const FlowRow& r : rows) {
        TComPort port;
        auto& f = port.FlowControl();
        f.SetControlRTS(r.rts);
        f.SetOutCTSFlow(r.outCts);
        f.SetXonXoffOut(r.xonOut);
        f.SetXonXoffIn(r.xonIn);
        // DTR and DSR play no part.
        f.SetControlDTR(dtrEnable);
        f.SetOutDSRFlow(true);
        EXPECT_EQ(f.FlowControl(), r.derived)
            << "rts " << r.rts << " cts " << r.outCts << " xon " << r.xonOut << r.xonIn;
    }
}

TEST(ComTypes, WritingTheModeSetsItsFieldsAndCustomLeavesThemAlone) {
    // Every pair of plain modes is tried, so writing a mode must overwrite all fields the earlier
    // mode set; the loops stop at fcNone, leaving fcCustom out.
    for (int start = fcHardware; start <= fcNone; ++start) {
        for (int mode = fcHardware; mode <= fcNone; ++mode) {
            TComPort port;
            port.FlowControl().SetFlowControl(TFlowControl(start));
            port.FlowControl().SetFlowControl(TFlowControl(mode));
            EXPECT_EQ(port.FlowControl().FlowControl(), mode) << start << " -> " << mode;
        }
    }
    TComPort port;
    auto& f = port.FlowControl();
    f.SetControlRTS(rtsToggle);
    f.SetOutCTSFlow(true);
    f.SetXonXoffIn(true);
    // Writing fcCustom must leave the toggle RTS, CTS flow and input XON/XOFF set just before
    // untouched, and since they fit no plain mode the derived mode stays custom.
    f.SetFlowControl(fcCustom);
    EXPECT_EQ(f.ControlRTS(), rtsToggle);
    EXPECT_TRUE(f.OutCTSFlow());
    EXPECT_TRUE(f.XonXoffIn());
    EXPECT_FALSE(f.XonXoffOut());
    EXPECT_EQ(f.FlowControl(), fcCustom);
}

TEST(ComTypes, EventSet) {
    // TComEvents is built from a list of events and used as a set.
    TComEvents events{evRxChar, evCTS};
    EXPECT_TRUE(events.contains(evRxChar));
    EXPECT_TRUE(events.contains(evCTS));
    EXPECT_FALSE(events.contains(evTxEmpty));
    events.remove(evRxChar);
    EXPECT_FALSE(events.contains(evRxChar));
    events.clear();
    EXPECT_TRUE(events.isEmpty());
    // all() must hold every event from evRxChar to evRx80Full.
    for (int e = evRxChar; e <= evRx80Full; ++e)
        EXPECT_TRUE(TComEvents::all().contains(TComEvent(e)));
}

TEST(ComTypes, ConstructionDefaults) {
    // A new port names COM1 on /dev/COM1, at 9600 baud with 8 data bits, one stop bit, no parity
    // and no flow control, and is not connected.
    TComPort port;
    EXPECT_EQ(port.Port(), "COM1");
    EXPECT_EQ(port.DevicePath(), "/dev/COM1");
    EXPECT_EQ(port.BaudRate(), br9600);
    EXPECT_EQ(port.CustomBaudRate(), 9600);
    EXPECT_EQ(port.DataBits(), dbEight);
    EXPECT_EQ(port.StopBits(), sbOneStopBit);
    EXPECT_EQ(port.Parity().Bits(), prNone);
    EXPECT_FALSE(port.Parity().Check());
    EXPECT_EQ(port.FlowControl().FlowControl(), fcNone);
    EXPECT_EQ(port.FlowControl().ControlDTR(), dtrDisable);
    EXPECT_EQ(port.FlowControl().XonChar(), 17);
    EXPECT_EQ(port.FlowControl().XoffChar(), 19);
    // Read interval -1 with zero read totals is the mode in which the device tests expect a read
    // to return at once with what is there; writes get multiplier 100 and constant 1000.
    EXPECT_EQ(port.Timeouts().ReadInterval(), -1);
    EXPECT_EQ(port.Timeouts().ReadTotalMultiplier(), 0);
    EXPECT_EQ(port.Timeouts().ReadTotalConstant(), 0);
    EXPECT_EQ(port.Timeouts().WriteTotalMultiplier(), 100);
    EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 1000);
    EXPECT_EQ(port.Buffer().InputSize(), 1024);
    EXPECT_EQ(port.Buffer().OutputSize(), 1024);
    // Every event is enabled by default.
    EXPECT_EQ(port.Events(), TComEvents::all());
    EXPECT_FALSE(port.Connected());
}

} // namespace
