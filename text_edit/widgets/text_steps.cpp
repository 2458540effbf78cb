/*
 * Finds the column where a caret step or a word selection lands in a line of UTF-16 text. The
 * functions keep no state: each takes the line and a column and returns a new column or span.
 * Character steps ask Qt for grapheme boundaries within a limited window, so their cost does not
 * grow with the line. Words come in two kinds: nextWordStart() and previousWordStart() stop at
 * runs of separators, while PlainTextSteps passes over them.
 */
#include "text_edit/widgets/text_steps.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "text_edit/core/line_store.h"
#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

// The characters that QTextLayout's word steps stop at.
bool isWordSeparator(char16_t unit) {
    switch (unit) {
        case u'.':
        case u',':
        case u'?':
        case u'!':
        case u'@':
        case u'#':
        case u'$':
        case u':':
        case u';':
        case u'-':
        case u'<':
        case u'>':
        case u'[':
        case u']':
        case u'(':
        case u')':
        case u'{':
        case u'}':
        case u'=':
        case u'/':
        case u'+':
        case u'%':
        case u'&':
        case u'^':
        case u'*':
        case u'\'':
        case u'"':
        case u'`':
        case u'~':
        case u'|':
        case u'\\':
            return true;
        default:
            return false;
    }
}

bool isSpace(char16_t unit) {
    return QChar::isSpace(unit);
}

}  // namespace

// Copies just the units from start up to end, which must not lie before start, or the subtraction
// wraps around.
QString sliceOf(std::u16string_view line, std::size_t start, std::size_t end) {
    return toQString(line.substr(start, end - start));
}

std::size_t nextGraphemeIn(std::u16string_view line, std::size_t column) {
    if (column >= line.size()) return line.size();
    const std::size_t end = std::min(line.size(), column + kBoundaryWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, sliceOf(line, column, end));
    const qsizetype next = finder.toNextBoundary();
    // With no boundary ahead the finder gives -1, and a step of one code point keeps the caret
    // moving.
    if (next <= 0) return nextCodePoint(line, column);
    return column + static_cast<std::size_t>(next);
}

std::size_t previousGraphemeIn(std::u16string_view line, std::size_t column) {
    column = std::min(column, line.size());
    if (column == 0) return 0;
    const std::size_t start = column - std::min(column, kBoundaryWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, sliceOf(line, start, column));
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    // The result must lie before column, or a caret moving left would stick; one code point back
    // is the fallback.
    if (previous < 0 || start + static_cast<std::size_t>(previous) >= column) {
        return previousCodePoint(line, column);
    }
    return start + static_cast<std::size_t>(previous);
}

// In "foo, bar", column 0 goes to 3, where the comma stops it, and 3 goes to 5, past the comma and
// the space.
std::size_t nextWordStart(std::u16string_view line, std::size_t column) {
    std::size_t at = std::min(column, line.size());
    if (at < line.size() && isWordSeparator(line[at])) {
        ++at;
        while (at < line.size() && isWordSeparator(line[at])) ++at;
    } else {
        while (at < line.size() && !isSpace(line[at]) && !isWordSeparator(line[at])) ++at;
    }
    while (at < line.size() && isSpace(line[at])) ++at;
    return snapToCodePoint(line, at);
}

// Spaces are skipped first, then one run of separators or of other characters: in "foo, bar", 5
// goes to 3 and 3 to 0.
std::size_t previousWordStart(std::u16string_view line, std::size_t column) {
    std::size_t at = std::min(column, line.size());
    while (at > 0 && isSpace(line[at - 1])) --at;
    if (at > 0 && isWordSeparator(line[at - 1])) {
        --at;
        while (at > 0 && isWordSeparator(line[at - 1])) --at;
    } else {
        while (at > 0 && !isSpace(line[at - 1]) && !isWordSeparator(line[at - 1])) --at;
    }
    return snapToCodePoint(line, at);
}

WordSpan wordAt(std::u16string_view line, std::size_t column) {
    column = std::min(column, line.size());
    // Searching back from one past the column makes a word's first character find its own word,
    // not the one before.
    const std::size_t next = std::min(column + 1, line.size());
    WordSpan span;
    span.start = previousWordStart(line, next);
    // This end takes in the spaces after the word, which the loop below trims. In "foo bar",
    // column 1 gives 0 to 4, cut to 0 to 3.
    span.end = nextWordStart(line, span.start);
    while (span.end > column && isSpace(line[span.end - 1])) --span.end;
    return span;
}

bool isWordUnit(char16_t unit) {
    const QChar c(unit);
    // Half of a surrogate pair cannot be classified alone, so both halves count as part of a word,
    // emoji included.
    return c.isLetterOrNumber() || c.isMark() || unit == u'_' || QChar::isSurrogate(unit);
}

// Leaves the current word, then skips everything up to the next: in "foo, bar", 0 goes straight to
// 5.
std::size_t PlainTextSteps::nextWord(std::u16string_view line, std::size_t column) const {
    while (column < line.size() && isWordUnit(line[column])) ++column;
    while (column < line.size() && !isWordUnit(line[column])) ++column;
    return snapToCodePoint(line, column);
}

// The mirror of nextWord(), skipping the gap before the word: in "foo, bar", 5 goes to 0.
std::size_t PlainTextSteps::previousWord(std::u16string_view line, std::size_t column) const {
    column = std::min(column, line.size());
    while (column > 0 && !isWordUnit(line[column - 1])) --column;
    while (column > 0 && isWordUnit(line[column - 1])) --column;
    return snapToCodePoint(line, column);
}

}  // namespace lurrin
