#pragma once
// What an encoder simulator received, as texts, and a check of it that waits for the lines it expects.

#include "simulator/encodersimulator.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace testsupport {

// The texts of the lines received since the record was last cleared, in order.
inline QByteArrayList ReceivedTexts(const EncoderSimulator& encoder) {
    QByteArrayList texts;
    for (const auto& line : encoder.receivedLines())
        texts.append(line.text);
    return texts;
}

// Whether the encoder received exactly these lines. An exchange ends when the answer comes or when its short
// wait for one runs out: on a busy machine the simulator's thread may not have read the line by then, so the
// record is given a generous deadline to hold as many lines as expected before it is compared.
inline ::testing::AssertionResult Received(const EncoderSimulator& encoder, const QByteArrayList& expected) {
    encoder.waitForLines(int(expected.size()), 10000);
    const QByteArrayList received = ReceivedTexts(encoder);
    if (received == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "received [" << received.join(" | ").toStdString() << "], expected ["
                                         << expected.join(" | ").toStdString() << "]";
}

} // namespace testsupport
