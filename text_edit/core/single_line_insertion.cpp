/*
 * Measures how much of a text fits one line and the room left there.
 */
#include "text_edit/core/single_line_insertion.h"

#include <algorithm>

#include "text/utf.h"

namespace lurrin {

std::size_t singleLineInsertionLength(std::u16string_view text, std::size_t room) {
    std::size_t length = std::min(text.find_first_of(u"\r\n"), text.size());
    if (length > room) {
        length = room;
        // text[length] exists, since length was just cut below a larger value.
        if (length > 0 && utf::isHighSurrogate(text[length - 1]) &&
            utf::isLowSurrogate(text[length])) {
            --length;
        }
    }
    return length;
}

}  // namespace lurrin
