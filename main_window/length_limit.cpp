#include "main_window/length_limit.h"

namespace lurrin {

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

bool dropSplitSurrogateBeforeCaret(std::u16string& text, std::size_t& caret) {
    if (caret == 0 || caret > text.size() || !isHighSurrogate(text[caret - 1])) return false;
    if (caret < text.size() && isLowSurrogate(text[caret])) return false;
    text.erase(caret - 1, 1);
    --caret;
    return true;
}

}  // namespace lurrin
