#pragma once
// A file name that breaks every naive quoting: single and double quotes, $( ) and ` ` that would run a
// command (each would create a marker file "x" or "y" in the current folder), ";" and "~" that would run
// and aim "rm -rf ~", a newline, a backslash, a blank and a launcher field code "%f".

#include <QByteArray>

namespace testsupport {

inline const QByteArray trapName = "it's $(touch x) ;rm -rf ~\nback\\slash %f \"`touch y`\"";

// The marker files an injected command would leave in its current folder.
inline const char* const trapMarkers[] = {"x", "y"};

} // namespace testsupport
