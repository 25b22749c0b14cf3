#pragma once
// Set once an uninstall has been confirmed; from then on nothing writes the settings file or the journal and
// the send queue accepts nothing. Process-wide, written on the window's thread; atomic because the journal's
// writer thread reads it before each write.

#include <atomic>

inline std::atomic<bool> DesinstallationEnCours = false;
