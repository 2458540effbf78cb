/*
 * Converts the output box's text for the clipboard, with CR LF between lines. The UTF-8 way takes
 * two passes over the same LineStore: copiedUtf8Length measures and checks, then writeCopiedUtf8
 * fills a buffer of that size without checking again, so the lines must not change in between.
 * When measuring gives none, withCrLfLineBreaks can still make the text as UTF-16.
 */
#include "main_window/copied_text.h"

#include "text/utf.h"

namespace lurrin {

std::u16string withCrLfLineBreaks(std::u16string_view boxText) {
    std::u16string out;
    out.reserve(boxText.size() + boxText.size() / 64);
    for (std::size_t i = 0; i < boxText.size(); ++i) {
        const char16_t c = boxText[i];
        // Looks back in the input, so a CR LF already there stays one break: "a\nb" becomes
        // "a\r\nb", while "a\r\nb" and a lone CR pass unchanged.
        const bool lineFeedOfCrLf = c == u'\n' && i > 0 && boxText[i - 1] == u'\r';
        if (c == u'\n' && !lineFeedOfCrLf) {
            out.append(u"\r\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// The UTF-8 length of one line, or none when it has a lone surrogate.
std::optional<std::size_t> utf8Length(std::u16string_view line) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i];
        if (unit < 0x80) {
            ++bytes;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (!utf::isSurrogate(unit)) {
            bytes += 3;
        } else if (utf::isHighSurrogate(unit) && i + 1 < line.size() &&
                   utf::isLowSurrogate(line[i + 1])) {
            // A pair is two units but one character of four bytes; the low half is skipped, or the
            // next round would take it for a lone surrogate.
            bytes += 4;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// Only well-formed text comes here: copiedUtf8Length let it through.
char* writeUtf8(std::u16string_view line, char* out) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        char32_t code = line[i];
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
            continue;
        }
        // The low half is read without a bounds check, relying on the measuring pass. D83D DE00
        // becomes 1F600, written as F0 9F 98 80.
        if (utf::isHighSurrogate(code)) code = utf::fromSurrogates(code, line[++i]);
        if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | code >> 6);
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | code >> 12);
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

std::optional<std::size_t> copiedUtf8Length(const LineStore& lines) {
    // Breaks stand between lines, with none after the last: three lines have two, 4 bytes.
    std::size_t bytes = (lines.lineCount() - 1) * kCrLf.size();
    for (std::size_t i = 0; i < lines.lineCount(); ++i) {
        const std::optional<std::size_t> line = utf8Length(lines.line(i));
        if (!line) return std::nullopt;
        bytes += *line;
    }
    return bytes;
}

void writeCopiedUtf8(const LineStore& lines, char* out) {
    for (std::size_t i = 0; i < lines.lineCount(); ++i) {
        if (i > 0) {
            *out++ = '\r';
            *out++ = '\n';
        }
        out = writeUtf8(lines.line(i), out);
    }
}

}  // namespace lurrin
