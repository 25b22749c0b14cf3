/*
 * Holds one fixed text table per enumeration, in the order of the enumeration's values, so an
 * enumerator's ordinal is its index in its table. The three templates serve every type: value to
 * text by indexing, text to value by a case-insensitive search with a fallback, and the whole
 * table as a list. BaudRateValue turns a rate's text back into a number.
 */
#include "serial/com_types.h"

#include "core/text.h"

#include <array>

namespace {

constexpr std::array<const char*, 16> kBaudTexts = {"Custom", "110",    "300",    "600",   "1200",  "2400",
                                                    "4800",   "9600",   "14400",  "19200", "38400", "56000",
                                                    "57600",  "115200", "128000", "256000"};
constexpr std::array<const char*, 4> kDataBitsTexts = {"5", "6", "7", "8"};
constexpr std::array<const char*, 3> kStopBitsTexts = {"1", "1.5", "2"};
constexpr std::array<const char*, 5> kParityTexts = {"Aucune", "Impaire", "Paire", "Marque", "Espace"};
constexpr std::array<const char*, 4> kFlowTexts = {"Mat\xE9riel", "Logiciel", "Aucun", "Personnalis\xE9"};

// An ordinal outside the table, such as a value cast from a larger integer, gives an empty text.
template <typename Enum, size_t N> QByteArray textOf(const std::array<const char*, N>& texts, Enum value) {
    const auto i = static_cast<size_t>(value);
    return i < N ? QByteArray(texts[i]) : QByteArray();
}

template <typename Enum, size_t N>
Enum valueOf(const std::array<const char*, N>& texts, const QByteArray& text, Enum fallback) {
    for (size_t i = 0; i < N; ++i)
        if (textrules::equalNoCase(text, QByteArray(texts[i]))) return static_cast<Enum>(i);
    return fallback;
}

template <size_t N> QByteArrayList listOf(const std::array<const char*, N>& texts) {
    QByteArrayList list;
    for (const char* t : texts)
        list.append(QByteArray(t));
    return list;
}

} // namespace

QByteArray BaudRateToText(TBaudRate value) {
    return textOf(kBaudTexts, value);
}
QByteArray DataBitsToText(TDataBits value) {
    return textOf(kDataBitsTexts, value);
}
QByteArray StopBitsToText(TStopBits value) {
    return textOf(kStopBitsTexts, value);
}
QByteArray ParityToText(TParityBits value) {
    return textOf(kParityTexts, value);
}
QByteArray FlowControlToText(TFlowControl value) {
    return textOf(kFlowTexts, value);
}

TBaudRate TextToBaudRate(const QByteArray& text) {
    return valueOf(kBaudTexts, text, br9600);
}
TDataBits TextToDataBits(const QByteArray& text) {
    return valueOf(kDataBitsTexts, text, dbEight);
}
TStopBits TextToStopBits(const QByteArray& text) {
    return valueOf(kStopBitsTexts, text, sbOneStopBit);
}
TParityBits TextToParity(const QByteArray& text) {
    return valueOf(kParityTexts, text, prNone);
}
TFlowControl TextToFlowControl(const QByteArray& text) {
    return valueOf(kFlowTexts, text, fcCustom);
}

QByteArrayList BaudRateTexts() {
    return listOf(kBaudTexts);
}
QByteArrayList DataBitsTexts() {
    return listOf(kDataBitsTexts);
}
QByteArrayList StopBitsTexts() {
    return listOf(kStopBitsTexts);
}
QByteArrayList ParityTexts() {
    return listOf(kParityTexts);
}
QByteArrayList FlowControlTexts() {
    return listOf(kFlowTexts);
}

int BaudRateValue(TBaudRate value) {
    // Example: br9600 is ordinal 7, whose text "9600" converts to 9600.
    return value == brCustom ? 0 : QByteArray(textOf(kBaudTexts, value)).toInt();
}
