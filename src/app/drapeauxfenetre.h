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

// Sets ChargementEnCours for its own life and clears it on every way out, an error included: a restore that
// fails half-way must not leave every later exchange refused and every setting unsaved.
class MarqueChargement {
public:
    explicit MarqueChargement(DrapeauxFenetre& drapeaux) : drapeaux_(drapeaux) { drapeaux_.SetChargementEnCours(true); }
    ~MarqueChargement() { drapeaux_.SetChargementEnCours(false); }
    MarqueChargement(const MarqueChargement&) = delete;
    MarqueChargement& operator=(const MarqueChargement&) = delete;

private:
    DrapeauxFenetre& drapeaux_;
};
