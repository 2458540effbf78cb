#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

#include "text_edit/core/text_model.h"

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

// Characters as the text is shaped: whole graphemes.
class GraphemeSteps : public CaretSteps {
public:
    std::size_t nextCharacter(std::u16string_view line, std::size_t column) const override {
        return nextGraphemeIn(line, column);
    }
    std::size_t previousCharacter(std::u16string_view line, std::size_t column) const override {
        return previousGraphemeIn(line, column);
    }
};

// Words as a QLineEdit steps over them.
class LineEditSteps : public GraphemeSteps {
public:
    std::size_t nextWord(std::u16string_view line, std::size_t column) const override {
        return nextWordStart(line, column);
    }
    std::size_t previousWord(std::u16string_view line, std::size_t column) const override {
        return previousWordStart(line, column);
    }
};

// Words as a QPlainTextEdit steps over them: to the start of the next word, or of this or the
// last.
class PlainTextSteps : public GraphemeSteps {
public:
    std::size_t nextWord(std::u16string_view line, std::size_t column) const override;
    std::size_t previousWord(std::u16string_view line, std::size_t column) const override;
};

// A letter, digit, mark or underscore: what a plain-text word and a double click take.
bool isWordUnit(char16_t unit);

}  // namespace lurrin
