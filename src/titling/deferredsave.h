#pragma once
// What the station pages ask of the deferred save of their lists and texts: DeferredCommandSave in the
// program, a counting double in tests.

class DeferredSave {
public:
    virtual ~DeferredSave() = default;
    // A list or a text was edited by the user: it is saved a while later, with the others.
    virtual void Commandes_MemoChange() = 0;
};
