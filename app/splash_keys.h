#pragma once

#include <string_view>

namespace lurrin {

// Whether a key press is one that Windows turns into a character, which is what dismisses
// the splash. `text` is what the key produced. On X11 Delete and Alt+key carry text as
// well, but Windows makes no character of them.
bool producesCharacter(std::u16string_view text, bool altHeld, bool isDeleteKey);

}  // namespace lurrin
