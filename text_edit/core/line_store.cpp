#include "text_edit/core/line_store.h"
#include "text/utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lurrin {

namespace {

// A buffer this much larger than its line is given back, so that deleting a long text frees it.
constexpr std::size_t kShrinkFrom = std::size_t{1} << 20;

// Grown by a sixteenth rather than doubled: a key typed after a 10 MiB paste would otherwise
// hold 40 MB for 20.
void replaceInLine(std::u16string& line, std::size_t column, std::size_t removed,
                   std::u16string_view text) {
    const std::size_t size = line.size() - removed + text.size();
    if (size > line.capacity()) line.reserve(size + size / 16);
    line.replace(column, removed, text);
    if (line.capacity() >= kShrinkFrom && line.size() < line.capacity() / 4) line.shrink_to_fit();
}

// The first test lets nearly every unit through at once: a line may be millions long.
bool isLineBreak(char16_t unit) {
    return unit <= u'\r' && (unit == u'\n' || unit == u'\r');
}

// Calls `line(start, end)` for each line of the text, in order, without its break.
template <class Line>
void forEachLine(std::u16string_view text, Line line) {
    std::size_t start = 0;
    for (std::size_t i = findLineBreak(text, 0); i < text.size(); i = findLineBreak(text, start)) {
        line(start, i);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    line(start, text.size());
}

}  // namespace

namespace {

// Four units at a time in one 64-bit word: the top bit of each unit that is zero is set (and
// perhaps of a unit above one that is). A line may be millions long; this passes over it a block
// of words at a time, without a branch inside the block, in standard C++.
constexpr std::uint64_t kEachUnit = 0x0001000100010001;
constexpr std::uint64_t kTopBits = 0x8000800080008000;
constexpr std::uint64_t zeroUnits(std::uint64_t units) {
    return (units - kEachUnit) & ~units & kTopBits;
}

// The first unit at or after `from` for which `found` holds. `inWord` gives a word of four units
// that is not zero when one of them may be found, and is never zero when one is.
template <class InWord, class Found>
std::size_t findUnit(std::u16string_view text, std::size_t from, InWord inWord, Found found) {
    constexpr std::size_t kBlock = 32;
    std::size_t i = from;
    for (; i + kBlock <= text.size(); i += kBlock) {
        std::uint64_t any = 0;
        for (std::size_t k = 0; k < kBlock; k += 4) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i + k, sizeof word);
            any |= inWord(word);
        }
        if (any != 0) break;
    }
    for (; i < text.size(); ++i) {
        if (found(text[i])) return i;
    }
    return text.size();
}

}  // namespace

std::size_t findLineBreak(std::u16string_view text, std::size_t from) {
    return findUnit(
        text, from,
        [](std::uint64_t word) {
            return zeroUnits(word ^ (kEachUnit * u'\n')) | zeroUnits(word ^ (kEachUnit * u'\r'));
        },
        isLineBreak);
}

std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from) {
    return findUnit(
        text, from, [unit](std::uint64_t word) { return zeroUnits(word ^ (kEachUnit * unit)); },
        [unit](char16_t other) { return other == unit; });
}

std::vector<std::u16string> splitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    forEachLine(text, [&](std::size_t start, std::size_t end) {
        lines.emplace_back(text.substr(start, end - start));
    });
    return lines;
}

std::u16string withLineFeeds(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Whole runs between breaks are copied at once: a pasted line may be millions long.
    forEachLine(text, [&](std::size_t start, std::size_t end) {
        if (start > 0) out.push_back(u'\n');
        out.append(text.substr(start, end - start));
    });
    return out;
}

std::size_t nextCodePoint(std::u16string_view text, std::size_t column) {
    if (column >= text.size()) return text.size();
    if (utf::isHighSurrogate(text[column]) && column + 1 < text.size() &&
        utf::isLowSurrogate(text[column + 1])) {
        return column + 2;
    }
    return column + 1;
}

std::size_t previousCodePoint(std::u16string_view text, std::size_t column) {
    column = std::min(column, text.size());
    if (column == 0) return 0;
    if (column >= 2 && utf::isLowSurrogate(text[column - 1]) &&
        utf::isHighSurrogate(text[column - 2])) {
        return column - 2;
    }
    return column - 1;
}

std::size_t snapToCodePoint(std::u16string_view text, std::size_t column) {
    column = std::min(column, text.size());
    if (column > 0 && column < text.size() && utf::isLowSurrogate(text[column]) &&
        utf::isHighSurrogate(text[column - 1])) {
        return column - 1;
    }
    return column;
}

char32_t codePointAt(std::u16string_view text, std::size_t column) {
    // The caller has to pass a column inside the text; there is no check for the end.
    const char16_t unit = text[column];
    if (utf::isHighSurrogate(unit) && column + 1 < text.size() &&
        utf::isLowSurrogate(text[column + 1])) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
               (static_cast<char32_t>(text[column + 1]) - 0xDC00);
    }
    return unit;
}

LineStore::LineStore() : lines_(1) {}

void LineStore::setText(std::u16string_view text) {
    lines_ = splitLines(text);
}

CutText cutIntoLines(std::u16string&& text) {
    // Generate's keywords line may be millions long, the others short.
    std::size_t count = 0;
    std::size_t longest = 0;
    std::size_t longestStart = 0;
    std::size_t longestEnd = 0;
    forEachLine(text, [&](std::size_t start, std::size_t end) {
        if (count == 0 || end - start > longestEnd - longestStart) {
            longest = count;
            longestStart = start;
            longestEnd = end;
        }
        ++count;
    });
    CutText cut;
    std::vector<std::u16string>& lines = cut.lines_;
    lines.reserve(count);
    forEachLine(text, [&](std::size_t start, std::size_t end) {
        if (lines.size() == longest) {
            lines.emplace_back();
        } else {
            lines.emplace_back(std::u16string_view(text).substr(start, end - start));
        }
    });
    text.resize(longestEnd);
    text.erase(0, longestStart);
    // A text short enough to live in the string itself would be copied into the old buffer and
    // keep it; the fresh vector lets it go.
    if (count == 1) text.shrink_to_fit();
    lines[longest] = std::move(text);
    return cut;
}

std::size_t CutText::length() const {
    std::size_t total = lines_.size() - 1;
    for (const std::u16string& line : lines_) total += line.size();
    return total;
}

void LineStore::takeText(std::u16string&& text, std::vector<std::u16string>* previous) {
    takeText(cutIntoLines(std::move(text)), previous);
}

void LineStore::takeText(CutText&& text, std::vector<std::u16string>* previous) {
    if (previous) *previous = std::move(lines_);
    lines_ = std::move(text.lines_);
}

std::u16string LineStore::text() const {
    return textBetween({0, 0}, end());
}

std::u16string LineStore::textBetween(TextPos from, TextPos to) const {
    from = clamp(from);
    to = clamp(to);
    if (to < from) std::swap(from, to);
    if (from.line == to.line) {
        return lines_[from.line].substr(from.column, to.column - from.column);
    }
    // One unit per break: each middle line adds its own here, and the reserve below adds that of
    // the last line.
    std::size_t size = lines_[from.line].size() - from.column + to.column;
    for (std::size_t i = from.line + 1; i < to.line; ++i) size += lines_[i].size() + 1;
    std::u16string out;
    out.reserve(size + 1);
    out.append(lines_[from.line], from.column);
    for (std::size_t i = from.line + 1; i < to.line; ++i) {
        out.push_back(u'\n');
        out.append(lines_[i]);
    }
    out.push_back(u'\n');
    out.append(lines_[to.line], 0, to.column);
    return out;
}

std::size_t LineStore::length() const {
    std::size_t total = lines_.size() - 1;
    for (const std::u16string& line : lines_) total += line.size();
    return total;
}

TextPos LineStore::clamp(TextPos place) const {
    if (place.line >= lines_.size()) return end();
    return {place.line, snapToCodePoint(lines_[place.line], place.column)};
}

std::size_t LineStore::offsetOf(TextPos place) const {
    place = clamp(place);
    std::size_t offset = place.column;
    for (std::size_t i = 0; i < place.line; ++i) offset += lines_[i].size() + 1;
    return offset;
}

TextPos LineStore::placeAt(std::size_t offset) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // With lines "ab" and "c", offset 2 is the end of the first line and 3 the start of the
        // second. Past this test the offset exceeds the line's size, so the subtraction cannot
        // wrap.
        if (offset <= lines_[i].size()) return clamp({i, offset});
        offset -= lines_[i].size() + 1;
    }
    return end();
}

bool hasLineBreak(std::u16string_view text) {
    return findLineBreak(text, 0) < text.size();
}

LineChange LineStore::replaceTheLine(std::u16string&& line) {
    const std::size_t removed = lines_.front().size();
    lines_.front() = std::move(line);
    return {0, 1, 1, 0, removed, lines_.front().size()};
}

LineChange LineStore::replace(TextPos from, TextPos to, std::u16string_view text, TextPos* after,
                              bool noBreaks) {
    from = clamp(from);
    to = clamp(to);
    if (to < from) std::swap(from, to);
    if (from.line == to.line && (noBreaks || !hasLineBreak(text))) {
        // The common case, a key typed or a line pasted into one line: nothing is copied
        // but what goes in.
        replaceInLine(lines_[from.line], from.column, to.column - from.column, text);
        if (after) *after = {from.line, from.column + text.size()};
        return {from.line, 1, 1, from.column, to.column - from.column, text.size()};
    }
    std::vector<std::u16string> pieces = splitLines(text);

    LineChange change;
    change.firstLine = from.line;
    change.removedLines = to.line - from.line + 1;
    change.insertedLines = pieces.size();
    change.column = from.column;
    change.removedUnits = to.column - from.column;
    change.insertedUnits = text.size();

    TextPos end{from.line + pieces.size() - 1, pieces.back().size()};
    {
        std::u16string tail = lines_[to.line].substr(to.column);
        if (pieces.size() == 1) end.column += from.column;
        pieces.front().insert(0, lines_[from.line], 0, from.column);
        pieces.back().append(tail);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from.line + 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(to.line + 1));
        lines_[from.line] = std::move(pieces.front());
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(from.line + 1),
                      std::make_move_iterator(pieces.begin() + 1),
                      std::make_move_iterator(pieces.end()));
    }
    if (after) *after = end;
    return change;
}

}  // namespace lurrin
