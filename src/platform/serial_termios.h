#pragma once
// Translation of line settings into a POSIX terminal record. Used by the terminal device and its tests only;
// callers include <termios.h> themselves.

#include "platform/serialdevice.h"

struct termios;

namespace platform {

// Rewrites t for raw binary transfer with the given settings: no echo, no canonical processing, no CR/LF
// translation, receiver on, modem control lines ignored for opening. One and a half stop bits become two: a
// POSIX terminal knows only one or two. The speed is set only when it is one of the terminal's standard
// speeds; returns false when it is not, and the caller must set it with setCustomSpeed().
bool fillTermios(const SerialLineSettings& settings, termios& t);

} // namespace platform
