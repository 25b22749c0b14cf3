#pragma once
// What an encoder's answer says of the command it answers. Encoders of one family answer "+" (accepted),
// "-" (invalid argument), "!" (unknown command) or "/" (partly done); of another "OK" or "NO". Anything else
// (a value read back, a status line, silence) says nothing of acceptance.

#include <QByteArray>

enum class AnswerVerdict { Accepted, Refused, Partial, Other };

// The verdict of a cleaned answer line (cut at its first zero byte; blanks around it ignored; "ok" and "no"
// in any case).
AnswerVerdict classifyAnswer(const QByteArray& answer);
