/*
 * Converts between UTF-16 and UTF-8 and expands %NAME% references. Malformed input is replaced
 * rather than refused. The expansion relies on both conversions: a name goes to UTF-8 for getenv,
 * and its value comes back as UTF-16.
 */
#include <cstdlib>
#include <string>

#include "platform/text_encoding.h"
#include "text/utf.h"

namespace lurrin::platform {

std::string toAnsiCodePage(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate ending the
        // text falls through to '?'.
        if (utf::isHighSurrogate(c) && i + 1 < text.size() && utf::isLowSurrogate(text[i + 1])) {
            utf::appendUtf8(out, utf::fromSurrogates(c, text[i + 1]));
            ++i;
        } else if (utf::isSurrogate(c)) {
            out.push_back('?');  // half a character cannot be encoded
        } else {
            utf::appendUtf8(out, c);
        }
    }
    return out;
}

std::u16string fromAnsiCodePage(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        // A malformed sequence stands for U+FFFD and takes one byte.
        const utf::Utf8Sequence sequence = utf::decodeUtf8(bytes, at);
        utf::appendUtf16(out, sequence.length ? sequence.code : 0xFFFD);
        // A length of 0 marks a malformed sequence; without the step of 1 the loop would never
        // end.
        at += sequence.length ? sequence.length : 1;
    }
    return out;
}

std::u16string expandEnvironmentStrings(std::u16string_view text) {
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(u'%', at);
        const std::size_t close =
            open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
        // Also taken when there is no opening %; the rest is then copied unchanged after the loop.
        if (close == std::u16string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::u16string_view name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(toAnsiCodePage(name).c_str());
        if (value) {
            out.append(fromAnsiCodePage(value));
            at = close + 1;
        } else {
            // Unknown names stay as written, and their closing % may open the next name.
            out.append(text.substr(open, close - open));
            // With A unset and B set to x, "%A%B%" gives "%A", then reads %B%, ending as "%Ax".
            at = close;
        }
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace lurrin::platform
