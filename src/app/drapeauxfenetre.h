#pragma once
// Flags of the main window, read by its handlers on the window's thread.

class DrapeauxFenetre {
public:
    DrapeauxFenetre() = default;
    DrapeauxFenetre(const DrapeauxFenetre&) = delete;
    DrapeauxFenetre& operator=(const DrapeauxFenetre&) = delete;

    // From the creation of the window to the end of its start sequence: the geometry is not saved.
    bool DemarrageEnCours = true;

    // While stored settings are applied to the controls, and while an encoder exchange runs: handlers that
    // save settings skip, and no exchange starts. It is the serial port's busy mark (its Tag) once bound.
    bool ChargementEnCours() const { return *marque_ != 0; }
    void SetChargementEnCours(bool actif) { *marque_ = actif ? 1 : 0; }
    void LierMarque(int& marque) { marque_ = &marque; }

private:
    int marquePropre_ = 0;
    int* marque_ = &marquePropre_;
};
