/*
 * Finds how many units of a text fit in one line: up to its first break, then cut to the room
 * left.
 */
#include "text_edit/core/single_line_insertion.h"

#include "text/utf.h"
#include "text_edit/core/line_store.h"

namespace lurrin {

std::size_t singleLineInsertionLength(std::u16string_view text, std::size_t room) {
    std::size_t length = findLineBreak(text);
    if (length > room) {
        length = room;
        // Here length < text.size(), so text[length] exists; a pair at units 1 and 2 with room 2
        // gives 1.
        if (length > 0 && utf::isHighSurrogate(text[length - 1]) &&
            utf::isLowSurrogate(text[length])) {
            --length;
        }
    }
    return length;
}

}  // namespace lurrin
