/*
 * Accepts every text, but first drops half a surrogate pair before the caret; input and caret are
 * written back only if something was dropped.
 */
#include "main_window/length_limit_validator.h"

#include "main_window/length_limit.h"
#include "window_kit/qt_text.h"

namespace lurrin {

QValidator::State LengthLimitValidator::validate(QString& input, int& caret) const {
    std::u16string text = toU16(input);
    auto position = static_cast<std::size_t>(caret);
    if (dropSplitSurrogateBeforeCaret(text, position)) {
        input = toQString(text);
        caret = static_cast<int>(position);
    }
    return Acceptable;
}

}  // namespace lurrin
