#pragma once
// Flags of the main window, read by its handlers on the window's thread.

struct DrapeauxFenetre {
    // From the creation of the window to the end of its start sequence: the geometry is not saved.
    bool DemarrageEnCours = true;
    // While stored settings are applied to the controls (and, once the serial port arrives, while an encoder
    // exchange runs): handlers that save settings skip. A plain flag for now; it becomes the serial port's
    // busy mark when the port component lands.
    bool ChargementEnCours = false;
};
