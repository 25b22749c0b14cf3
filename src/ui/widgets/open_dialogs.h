#pragma once
// The program's boxes and dialogs as a whole, for an end that must not wait for anyone at the screen.

// Closes every dialog or box that is shown, as its Cancel or Escape would: a modal one's exec() returns (the
// code that asked carries on with a "no"), a non-modal one goes. Returns how many were closed.
int rejectOpenDialogs();
