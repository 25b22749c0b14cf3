#pragma once
// Settings of the serial port component: the enumerations, their fixed text forms (Windows-1252, used in the
// setting lists and the settings file) and the conversions between both.

#include <QByteArray>
#include <QByteArrayList>

#include <cstdint>
#include <initializer_list>

enum TBaudRate {
    brCustom,
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000
};
enum TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };
enum TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TComEvent { evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full };

// A set of TComEvent.
class TComEvents {
public:
    TComEvents() = default;
    TComEvents(std::initializer_list<TComEvent> events) {
        for (TComEvent e : events)
            insert(e);
    }
    static TComEvents all() { return TComEvents(0x3FF); }

    bool contains(TComEvent e) const { return bits_ & bit(e); }
    void insert(TComEvent e) { bits_ |= bit(e); }
    void remove(TComEvent e) { bits_ &= ~bit(e); }
    void clear() { bits_ = 0; }
    bool isEmpty() const { return bits_ == 0; }
    bool operator==(const TComEvents&) const = default;

private:
    explicit TComEvents(std::uint16_t bits) : bits_(bits) {}
    static std::uint16_t bit(TComEvent e) { return std::uint16_t(1u << unsigned(e)); }
    std::uint16_t bits_ = 0;
};

// Text form of each value ("9600", "1.5", "Aucune", "Matériel", ...).
QByteArray BaudRateToText(TBaudRate value);
QByteArray DataBitsToText(TDataBits value);
QByteArray StopBitsToText(TStopBits value);
QByteArray ParityToText(TParityBits value);
QByteArray FlowControlToText(TFlowControl value);

// Text to value, ignoring case; text that names no value gives br9600, dbEight, sbOneStopBit, prNone, fcCustom.
TBaudRate TextToBaudRate(const QByteArray& text);
TDataBits TextToDataBits(const QByteArray& text);
TStopBits TextToStopBits(const QByteArray& text);
TParityBits TextToParity(const QByteArray& text);
TFlowControl TextToFlowControl(const QByteArray& text);

// Every text form in ordinal order, as the setting lists offer them.
QByteArrayList BaudRateTexts();
QByteArrayList DataBitsTexts();
QByteArrayList StopBitsTexts();
QByteArrayList ParityTexts();
QByteArrayList FlowControlTexts();

// Bits per second of a listed rate; brCustom gives 0 (the port then uses its CustomBaudRate).
int BaudRateValue(TBaudRate value);
