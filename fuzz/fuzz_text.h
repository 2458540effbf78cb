/*
 * Converts between UTF-8, UTF-16 and code points. UTF-16 is read through forEachCodePoint, which
 * joins surrogate pairs and hands each code point to a callback: toUtf8 passes them on to
 * appendUtf8, while isWellFormedUtf16 looks for a surrogate left over. In the other direction
 * utf8ToUtf16 validates the bytes and writes through appendUtf16. The two append functions check
 * nothing, so range and surrogates are up to their callers.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode conversions of the fuzz targets' own, written apart from the program's so that the
// targets check the program's text handling rather than repeat it.
namespace lurrin::fuzz {

inline bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

inline void appendUtf8(std::string& out, char32_t c) {
    const auto byte = [&](char32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        // Shifts bind tighter than |: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

inline void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give
        // DE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// Code points of UTF-16, a surrogate without its partner giving `lone`.
template <typename Each>
void forEachCodePoint(std::u16string_view text, char32_t lone, Each each) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            each(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is used up; otherwise it would come round again as a lone surrogate.
            ++i;
        } else {
            each(isSurrogate(c) ? lone : c);
        }
    }
}

inline std::string toUtf8(std::u16string_view text, char32_t lone) {
    std::string out;
    forEachCodePoint(text, lone, [&](char32_t c) { appendUtf8(out, c); });
    return out;
}

inline bool isWellFormedUtf16(std::u16string_view text) {
    bool wellFormed = true;
    forEachCodePoint(text, 0xD800, [&](char32_t c) { wellFormed = wellFormed && !isSurrogate(c); });
    return wellFormed;
}

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing past U+10FFFF, nothing cut
// off. False at the first fault.
inline bool utf8ToUtf16(std::string_view bytes, std::u16string& out) {
    // After a false return, out still holds the units decoded before the fault.
    out.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t trail = 0;
        char32_t c = lead;
        char32_t smallest = 0;
        if (lead >= 0xF0 && lead <= 0xF7) {
            trail = 3, c = lead & 0x07, smallest = 0x10000;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2, c = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            trail = 1, c = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0x80) {
            return false;
        }
        // Keeps bytes[i + k] in range: a final E2 82 has two bytes left but needs three.
        if (bytes.size() - i <= trail) return false;
        for (std::size_t k = 1; k <= trail; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        // C0 80 decodes to 0, below its smallest 0x80, and is refused as overlong.
        if (c < smallest || c > 0x10FFFF || isSurrogate(c)) return false;
        appendUtf16(out, c);
        i += trail + 1;
    }
    return true;
}

}  // namespace lurrin::fuzz
