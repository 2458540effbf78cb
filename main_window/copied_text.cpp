/*
 * Turns each lone LF into CR LF and copies the rest, so that a CR LF already there is not doubled:
 * "a\nb\r\nc" becomes "a\r\nb\r\nc".
 */
#include "main_window/copied_text.h"

namespace lurrin {

std::u16string withCrLfLineBreaks(std::u16string_view boxText) {
    std::u16string out;
    // Leaves room for one added CR per 64 units; with more breaks the string just grows.
    out.reserve(boxText.size() + boxText.size() / 64);
    for (std::size_t i = 0; i < boxText.size(); ++i) {
        const char16_t c = boxText[i];
        const bool lineFeedOfCrLf = c == u'\n' && i > 0 && boxText[i - 1] == u'\r';
        if (c == u'\n' && !lineFeedOfCrLf) {
            out.append(u"\r\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace lurrin
