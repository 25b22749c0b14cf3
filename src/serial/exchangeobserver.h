#pragma once
// Who hears of each exchange the send queue ran: the link supervisor in the program (journal line,
// silent-encoder watch), a recording double in tests.

#include "serial/exchange.h"

#include <QByteArray>

class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    // An exchange that ran, told before its answer is shown; error is the message of a failed one (empty
    // otherwise). It must not raise.
    virtual void ExchangeDone(const ExchangeResult& exchange, const QByteArray& error) = 0;
};
