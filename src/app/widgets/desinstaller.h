#pragma once
// The uninstall routine: asks for confirmation, then removes the shortcuts, the settings and data folder,
// the installed-programs entry and finally the program itself, ending the process; returns only when the
// user declines. It arrives with the installation work: until then it changes nothing and returns as a
// declined uninstall does.

void Desinstaller();
