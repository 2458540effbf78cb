#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// Steps over the characters and words of one line, for the boxes' keys and mouse. Boundaries
// are looked for in a window around the column, so that a step costs the same in a line of
// millions of characters.
namespace lurrin {

// Text looked at on each side of a column to find grapheme and word boundaries.
inline constexpr std::size_t kBoundaryWindow = 64;

QString sliceOf(std::u16string_view line, std::size_t start, std::size_t end);

// The next and the previous grapheme boundary; at the line's ends, the column itself.
std::size_t nextGraphemeIn(std::u16string_view line, std::size_t column);
std::size_t previousGraphemeIn(std::u16string_view line, std::size_t column);

// Word steps as a QLineEdit takes them: punctuation is a word of its own, and a step goes on
// over the spaces after what it skipped. The previous step goes back over spaces first.
std::size_t nextWordStart(std::u16string_view line, std::size_t column);
std::size_t previousWordStart(std::u16string_view line, std::size_t column);

struct WordSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};
// What a double click at `column` selects in a QLineEdit: the word there, without the spaces
// after it.
WordSpan wordAt(std::u16string_view line, std::size_t column);

}  // namespace lurrin
