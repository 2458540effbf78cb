/*
 * Converts between code points and their UTF-8 and UTF-16 units. The append functions add one code
 * point to a string and check nothing, so the caller passes no surrogate and nothing past
 * U+10FFFF. decodeUtf8 is the strict direction: it reports a bad sequence as length 0 and leaves
 * it to the caller how far to step on.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 and UTF-16 by hand, in standard C++, for every part of the program that needs them.
namespace lurrin::utf {

constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool isSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
// Needs a true pair, high first. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
constexpr char32_t fromSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

inline void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

inline void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        // U+1F600 leaves 0xF600, whose top ten bits, 0x3D, make D83D and whose low ten, 0x200,
        // make DE00.
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;  // 0 when the bytes are not well-formed UTF-8
};

// The UTF-8 sequence at bytes[at]. Overlong forms, encoded surrogates and code points past
// U+10FFFF are not well-formed, as Windows' converter refuses them too.
constexpr Utf8Sequence decodeUtf8(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The least code this length may carry: C0 AF decodes to 0x2F, under 0x80, so it is refused as
    // overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // `at` must lie inside `bytes`, so the subtraction cannot wrap. A sequence cut off by the end
    // is refused.
    if (bytes.size() - at < length) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = code << 6 | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || isSurrogate(code)) return {};
    return {code, length};
}

}  // namespace lurrin::utf
