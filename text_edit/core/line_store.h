#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lurrin {

// A place in the text: a line and a column in UTF-16 code units.
struct TextPos {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const TextPos&) const = default;
};

// What one edit did to the lines, so that a view redoes only what it touched: lines
// [firstLine, firstLine + removedLines) became [firstLine, firstLine + insertedLines). When one
// line stayed one line, `column`, `removedUnits` and `insertedUnits` say where inside it.
struct LineChange {
    std::size_t firstLine = 0;
    std::size_t removedLines = 0;
    std::size_t insertedLines = 0;
    std::size_t column = 0;
    std::size_t removedUnits = 0;
    std::size_t insertedUnits = 0;
    bool inPlace() const { return removedLines == 1 && insertedLines == 1; }
};

// A text cut into the lines a LineStore holds, without their breaks: its longest line keeps the
// text's own buffer, its head moved off in place, and only the other lines are copied. Cutting
// a long text takes a look through it and a move of its buffer; it may be done on another
// thread, and the lines taken in at once.
class CutText {
public:
    std::size_t lineCount() const { return lines_.size(); }
    // Code units, one for each line break.
    std::size_t length() const;

private:
    CutText() = default;
    friend CutText cutIntoLines(std::u16string&& text);
    friend class LineStore;
    std::vector<std::u16string> lines_;
};
CutText cutIntoLines(std::u16string&& text);

// The output box's text as lines, without their breaks. CR LF, CR and LF end a line; everything
// else is text, kept exactly as given so that it copies as it was typed: the Unicode line and
// paragraph separators too, which a QPlainTextEdit would take for breaks, and no-break spaces.
class LineStore {
public:
    LineStore();

    void setText(std::u16string_view text);
    // The text is moved in: its longest line keeps its buffer, and only the others are copied.
    // The old lines go to `previous` when it is given, else they are freed at once.
    void takeText(std::u16string&& text, std::vector<std::u16string>* previous = nullptr);
    void takeText(CutText&& text, std::vector<std::u16string>* previous = nullptr);
    // The lines joined by LF.
    std::u16string text() const;
    std::u16string textBetween(TextPos from, TextPos to) const;

    std::size_t lineCount() const { return lines_.size(); }
    const std::u16string& line(std::size_t index) const { return lines_[index]; }
    // Code units of the whole text, one for each line break.
    std::size_t length() const;
    TextPos end() const { return {lines_.size() - 1, lines_.back().size()}; }

    // Moves a place onto the text, and off the middle of a surrogate pair.
    TextPos clamp(TextPos place) const;
    std::size_t offsetOf(TextPos place) const;
    TextPos placeAt(std::size_t offset) const;

    // Replaces what lies between two places (in either order) by `text`; `after`, when given,
    // gets the place just past the inserted text. `noBreaks` says the caller knows `text` has
    // no line break, so that a long text is not looked through again.
    LineChange replace(TextPos from, TextPos to, std::u16string_view text, TextPos* after = nullptr,
                       bool noBreaks = false);
    // Of a text of one line, replaces all of it by `line`, which holds no break and keeps its
    // buffer; the old line is freed.
    LineChange replaceTheLine(std::u16string&& line);

private:
    std::vector<std::u16string> lines_;
};

// The first line break that LineStore knows at or after `from`, or the text's size.
std::size_t findLineBreak(std::u16string_view text, std::size_t from = 0);
// The first `unit` at or after `from`, or the text's size: string_view's find, quicker.
std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from = 0);
// Whether the text holds a line break that LineStore knows.
bool hasLineBreak(std::u16string_view text);
// Splits text at the line breaks that LineStore knows.
std::vector<std::u16string> splitLines(std::u16string_view text);
// The text as a LineStore would give it back after taking it in: every line break one LF.
std::u16string withLineFeeds(std::u16string_view text);

// Surrogate-safe steps over a line: one code point forwards or back, never into a pair.
std::size_t nextCodePoint(std::u16string_view text, std::size_t column);
std::size_t previousCodePoint(std::u16string_view text, std::size_t column);
// Moves a column that falls between the halves of a pair back to the pair's start.
std::size_t snapToCodePoint(std::u16string_view text, std::size_t column);
// The code point that starts at `column` (a lone surrogate stands for itself).
char32_t codePointAt(std::u16string_view text, std::size_t column);

}  // namespace lurrin
