#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf.h"

namespace lurrin {

// Text from outside the program (a file's lines, a path, a program's name) as it may go to a
// terminal: every control character (C0, DEL and C1) and every byte that is not part of
// well-formed UTF-8 is written as \xHH, so that the text cannot clear the screen, set the
// window's title, ring the bell or end the line early. All else is kept as it is.
inline std::string escapedForTerminal(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](std::string_view bytes) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const utf::Utf8Sequence sequence = utf::decodeUtf8(text, at);
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        const char32_t code = sequence.code;
        if (sequence.length == 0 || code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            escape(text.substr(at, length));
        } else {
            out += text.substr(at, length);
        }
        at += length;
    }
    return out;
}

}  // namespace lurrin
