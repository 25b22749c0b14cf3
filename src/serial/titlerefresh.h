#pragma once
// What the port page asks of the title flow when the link or its settings change: the title flow
// (PageTitrageState) in the program, a recording double in tests.

class TitleRefresh {
public:
    virtual ~TitleRefresh() = default;
    // Re-arms the title watcher on the selected source and runs the title flow once.
    virtual void ActualiserTitrage() = 0;
};
