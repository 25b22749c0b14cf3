#pragma once
// Captions shown in several places of the window.

namespace captions {

// The placeholder of a title not known yet (the current title, the title sent, the encoder's read-back).
// "\xE9" ends where the next literal starts: "\xE9" "f" is é then f, not one byte 0xE9F.
inline constexpr const char* Undefined = "(ind\xE9"
                                         "fini)";

} // namespace captions
