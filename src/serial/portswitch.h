#pragma once
// The port indicator's two handlers, which other indicators share (the trigger-text event's Evenement_Led):
// the port page (PageParametrageState) in the program, a recording double in tests.

class PortSwitch {
public:
    virtual ~PortSwitch() = default;
    // Runs at each change of the indicator's state: refreshes the link status and asks the encoder's state.
    virtual void Com_LedChange() = 0;
    // Runs at each click on the indicator: opens or closes the port.
    virtual void Com_LedClick() = 0;
};
