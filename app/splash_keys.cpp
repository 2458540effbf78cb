/*
 * Checks text and two flags; Alt or Delete overrides text.
 */
#include "app/splash_keys.h"

namespace lurrin {

bool producesCharacter(std::u16string_view text, bool altHeld, bool isDeleteKey) {
    return !text.empty() && !altHeld && !isDeleteKey;
}

}  // namespace lurrin
