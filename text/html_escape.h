#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lurrin {

// Text made safe inside a double-quoted HTML attribute value, so that a browser shows exactly
// what the user typed: '&', '"', '<' and '>' become &amp; &quot; &lt; &gt;, all else stays.
//
// Three ways of doing it, which give the same text: one unit at a time, or sixteen or
// thirty-two units at once with the processor's SSE2 or AVX2 instructions. Each function takes
// the way to use, so that each can be run and checked on its own; by default the fastest this
// processor has. A way the build or the processor lacks gives the fastest it has instead.
enum class EscapePath { Plain, Sse2, Avx2 };

// Whether this build has the path and this processor runs it. Plain always.
bool canRun(EscapePath path);
// The fastest path that runs here.
EscapePath fastestEscapePath();
// "Plain", "Sse2" or "Avx2".
const char* nameOf(EscapePath path);

// How many units `text` takes escaped.
std::size_t escapedSize(std::u16string_view text, EscapePath path = fastestEscapePath());

// Writes `text` escaped at `out`, escapedSize(text) units and not one more, and returns where
// it ended.
char16_t* writeEscaped(char16_t* out, std::u16string_view text,
                       EscapePath path = fastestEscapePath());

// Appends `text` escaped, given that it takes `escaped` units (escapedSize), to `out`.
void appendEscaped(std::u16string& out, std::u16string_view text, std::size_t escaped,
                   EscapePath path = fastestEscapePath());

std::u16string escapeAttribute(std::u16string_view text, EscapePath path = fastestEscapePath());

// A part of a text being joined: copied as it is, or escaped.
struct TextPiece {
    std::u16string_view text;
    bool escaped = false;
};

// The pieces one after another, each escaped that asks for it. Each is counted first and then
// written once into its place, in a string that is never filled with anything else before.
std::u16string joinPieces(std::span<const TextPiece> pieces, EscapePath path = fastestEscapePath());

// The same escaping written as plainly as it can be, one character at a time and without any
// cleverness: what the paths above are checked against.
std::u16string escapeAttributeForReference(std::u16string_view text);

}  // namespace lurrin
