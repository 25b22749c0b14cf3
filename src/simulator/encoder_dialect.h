#pragma once
// How the simulated encoder answers one command line, apart from timing.

#include "simulator/encodersimulator.h"

#include <QByteArray>

#include <map>

namespace encoder_sim {

struct ReplyStyle {
    EncoderSimulator::Dialect dialect = EncoderSimulator::Dialect::OkNo;
    bool echo = false;
    bool zeroByte = false;
};

// The answer to line, updating values for "NAME=value"; empty when the encoder stays silent.
QByteArray composeReply(const QByteArray& line, const ReplyStyle& style, std::map<QByteArray, QByteArray>& values);

} // namespace encoder_sim
