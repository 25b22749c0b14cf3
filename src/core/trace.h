#pragma once
// Diagnostic trail for tests and support: when ONDALINE_TRACE names a file, notable events ("instance",
// "handoff OK", "shown ...") are appended to it one line each. Without the variable nothing happens; the
// program behaves the same either way.

#include <QByteArray>

void Tracer(const QByteArray& event);
