/*
 * Erases a high surrogate just before the caret when no low surrogate follows it, and moves the
 * caret back over it.
 */
#include "main_window/length_limit.h"

#include "text/utf.h"

namespace lurrin {

bool dropSplitSurrogateBeforeCaret(std::u16string& text, std::size_t& caret) {
    // A caret at 0 or past the end has no unit before it to look at, so nothing is changed.
    if (caret == 0 || caret > text.size() || !utf::isHighSurrogate(text[caret - 1])) return false;
    if (caret < text.size() && utf::isLowSurrogate(text[caret])) return false;
    text.erase(caret - 1, 1);
    --caret;
    return true;
}

}  // namespace lurrin
