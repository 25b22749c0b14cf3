#pragma once
// Set once an uninstall has been confirmed; from then on nothing writes the settings file and the send
// queue accepts nothing. Process-wide, read and written on the window's thread only.

inline bool DesinstallationEnCours = false;
