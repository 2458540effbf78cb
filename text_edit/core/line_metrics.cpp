#include "text_edit/core/line_metrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/utf.h"
#include "text_edit/core/line_store.h"

namespace lurrin {

namespace {

// Marks that join the character before them, and the joiners: a cut before one would shape a
// mark alone. The usual ranges; a space near the target is preferred over all of this anyway.
bool joinsPrevious(char16_t unit) {
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x0483 && unit <= 0x0489) ||
           (unit >= 0x0591 && unit <= 0x05C7) || (unit >= 0x0610 && unit <= 0x061A) ||
           (unit >= 0x064B && unit <= 0x065F) || unit == 0x0670 ||
           (unit >= 0x06D6 && unit <= 0x06ED) || (unit >= 0x0900 && unit <= 0x0DFF) ||
           (unit >= 0x1160 && unit <= 0x11FF) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
           (unit >= 0x1DC0 && unit <= 0x1DFF) || unit == 0x200C || unit == 0x200D ||
           (unit >= 0x20D0 && unit <= 0x20FF) || (unit >= 0xFE00 && unit <= 0xFE0F) ||
           (unit >= 0xFE20 && unit <= 0xFE2F) || utf::isLowSurrogate(unit);
}

// Where the chunk that starts at `from` (inside a run without tabs that ends at `end`) ends.
std::size_t chunkEnd(std::u16string_view text, std::size_t from, std::size_t end,
                     const ChunkRules& rules) {
    // The rest of the run is one chunk, even if shorter than the minimum. Below this line from +
    // maximum is less than `end`, so the searches stay inside the run.
    if (end - from <= rules.maximum) return end;
    const std::size_t low = from + rules.minimum;
    const std::size_t target = from + rules.target;
    const std::size_t high = from + rules.maximum;
    // The space stays at the end of its chunk. The search goes from the target up to the maximum,
    // then back towards the minimum, and only then takes a boundary without a space.
    for (std::size_t i = target; i <= high; ++i) {
        if (text[i - 1] == u' ' && isChunkBoundary(text, i)) return i;
    }
    for (std::size_t i = target; i > low; --i) {
        if (text[i - 1] == u' ' && isChunkBoundary(text, i)) return i;
    }
    for (std::size_t i = target; i <= high; ++i) {
        if (isChunkBoundary(text, i)) return i;
    }
    // Nothing but marks: still never inside a surrogate pair.
    return snapToCodePoint(text, target) > from ? snapToCodePoint(text, target) : target + 1;
}

double nextTabStop(double x, double tabStop) {
    // Adding one after the floor moves a tab that stands on a stop to the next one: with stops of
    // 80, 0 goes to 80 and 80 to 160.
    return (std::floor(x / tabStop) + 1) * tabStop;
}

}  // namespace

// A negative entry in basic_ means not yet measured. With an entry for each UTF-16 unit, estimate
// can index it without a bounds check.
AdvanceCache::AdvanceCache(Measure measure) : measure_(std::move(measure)), basic_(0x10000, -1) {}

// A surrogate, even a lone one, is kept out of the table: its entry stays unmeasured, so that
// estimate() lets every other known unit through with one test.
double AdvanceCache::advance(char32_t codePoint) {
    if (codePoint < 0x10000 && !utf::isSurrogate(codePoint)) {
        float& known = basic_[codePoint];
        if (known < 0) known = static_cast<float>(measure_(codePoint));
        return known;
    }
    auto found = others_.find(codePoint);
    if (found == others_.end()) found = others_.emplace(codePoint, measure_(codePoint)).first;
    return found->second;
}

double AdvanceCache::estimate(std::u16string_view text) {
    // Four sums, so that each addition need not wait for the one before, fed four known units at
    // a time; a unit the table does not know yet, and the last few, one at a time.
    double sums[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    while (true) {
        for (; i + 4 <= text.size(); i += 4) {
            const float a = basic_[text[i]];
            const float b = basic_[text[i + 1]];
            const float c = basic_[text[i + 2]];
            const float d = basic_[text[i + 3]];
            if (!(a >= 0 && b >= 0 && c >= 0 && d >= 0)) break;
            sums[0] += a;
            sums[1] += b;
            sums[2] += c;
            sums[3] += d;
        }
        if (i >= text.size()) break;
        const float known = basic_[text[i]];
        if (known >= 0) {
            sums[0] += known;
            ++i;
            continue;
        }
        const char32_t codePoint = codePointAt(text, i);
        sums[0] += advance(codePoint);
        i += codePoint >= 0x10000 ? 2 : 1;
    }
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

bool isChunkBoundary(std::u16string_view text, std::size_t column) {
    if (column == 0 || column >= text.size()) return true;
    return !joinsPrevious(text[column]) && text[column - 1] != 0x200D &&
           !utf::isHighSurrogate(text[column - 1]);
}

std::vector<std::size_t> chunkLengths(std::u16string_view text, const ChunkRules& rules) {
    std::vector<std::size_t> lengths;
    lengths.reserve(text.size() / rules.target + 2);
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u'\t') {
            lengths.push_back(1);
            ++at;
            continue;
        }
        const std::size_t runEnd = findUnit(text, u'\t', at);
        while (at < runEnd) {
            const std::size_t next = chunkEnd(text, at, runEnd, rules);
            lengths.push_back(next - at);
            at = next;
        }
    }
    return lengths;
}

LineMetrics::LineMetrics(std::u16string_view line, AdvanceCache& advances, double tabStop,
                         ChunkRules rules)
    : rules_(rules), tabStop_(tabStop > 0 ? tabStop : 80) {
    rechunk(line, 0, 0, 0, line.size(), advances);
}

LineMetrics LineMetrics::measuredAsFarAs(std::u16string_view line, AdvanceCache& advances,
                                         double tabStop, std::size_t units, ChunkRules rules) {
    LineMetrics metrics;
    metrics.rules_ = rules;
    metrics.tabStop_ = tabStop > 0 ? tabStop : 80;
    metrics.pending_ = line.size();
    metrics.measureFurther(line, advances, units);
    return metrics;
}

// The last measured chunk was cut where the measuring stopped: it is cut again with what
// follows, so that the chunks come out as if the line had been measured whole at once.
void LineMetrics::measureFurther(std::u16string_view line, AdvanceCache& advances,
                                 std::size_t units) {
    refresh();
    const std::size_t measured = measuredLength();
    const std::size_t gapEnd = measured + pending_;
    const double tailX = hasTail_ ? xs_[tailChunk_] : 0;
    std::size_t end = std::min(gapEnd, measured + std::max<std::size_t>(units, 1));
    while (end < gapEnd && !isChunkBoundary(line, end)) ++end;
    const std::size_t head = headChunks();
    const std::size_t first = head == 0 ? 0 : head - 1;
    const std::size_t start = head == 0 ? 0 : starts_[first];
    const std::ptrdiff_t added = rechunk(line, start, first, head, end - start, advances);
    if (hasTail_)
        tailChunk_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(tailChunk_) + added);
    pending_ = gapEnd - end;
    if (hasTail_ && pending_ == 0) {
        // The gap is closed: the tail is measured again from the chunk before the seam, so that
        // the chunks are those of a measuring of the whole line.
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(tailChunk_), chunks_.end());
        hasTail_ = false;
        dirty_ = true;
        pending_ = line.size() - end;
        pendingWidth_ = 0;
        if (pending_ > 0) measureFurther(line, advances, pending_);
        return;
    }
    if (hasTail_) {
        // The tail stays where it was shown until the gap closes, so that a screen over it does
        // not move while the units before it are measured.
        pendingWidth_ = 0;
        dirty_ = true;
        refresh();
        pendingWidth_ = std::max(0.0, tailX - xs_[tailChunk_]);
        dirty_ = true;
        return;
    }
    guessPendingWidth();
}

// The pending units are guessed as wide as the mean of what was measured.
void LineMetrics::guessPendingWidth() {
    pendingWidth_ = 0;
    dirty_ = true;
    if (pending_ == 0) return;
    refresh();
    const std::size_t measuredUnits = starts_.back() - (hasTail_ ? pending_ : 0);
    if (measuredUnits > 0) {
        pendingWidth_ =
            xs_.back() / static_cast<double>(measuredUnits) * static_cast<double>(pending_);
    }
    dirty_ = true;
}

// The tail: about `units` before the line's end, cut just after a space when one is near, made
// wide enough that a screen at the end of the line never reaches back into the pending gap.
void LineMetrics::measureTail(std::u16string_view line, AdvanceCache& advances, std::size_t units) {
    refresh();
    const std::size_t gapStart = measuredLength();
    const std::size_t end = line.size();
    std::size_t start = end - std::min(units, end - gapStart);
    std::size_t cut = start;
    while (cut > gapStart && start - cut < rules_.maximum &&
           !(line[cut - 1] == u' ' && isChunkBoundary(line, cut))) {
        --cut;
    }
    if (cut > gapStart && line[cut - 1] == u' ') {
        start = cut;
    } else {
        while (start > gapStart && !isChunkBoundary(line, start)) --start;
    }
    tailChunk_ = chunks_.size();
    hasTail_ = true;
    rechunk(line, start, chunks_.size(), chunks_.size(), end - start, advances);
    pending_ = start - gapStart;
    if (pending_ == 0) {
        // Nothing left between: the line is measured whole after all.
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(tailChunk_), chunks_.end());
        hasTail_ = false;
        pending_ = end - gapStart;
        measureFurther(line, advances, pending_);
        return;
    }
    guessPendingWidth();
}

bool LineMetrics::measureOn(std::u16string_view line, AdvanceCache& advances, std::size_t column,
                            double x, bool tailFirst) {
    // Enough to spare that a screen or a few chunks further need no more.
    const std::size_t columnAhead = 8 * rules_.maximum;
    constexpr double kAhead = 4096;
    // A tail this long at least, and as wide as two spares, so that a screen ending at the end
    // of the line lies inside it.
    const std::size_t tailUnits = 4 * columnAhead;
    bool measured = false;
    while (pending_ > 0) {
        refresh();
        const std::size_t gapStart = measuredLength();
        const std::size_t gapEnd = gapStart + pending_;
        const double gapX = chunkX(headChunks()) - (hasTail_ ? pendingWidth_ : 0);
        const double gapEndX = gapX + pendingWidth_;
        const bool columnNear = column + columnAhead >= gapStart && (!hasTail_ || column < gapEnd);
        const bool xNear = x + kAhead >= gapX && (!hasTail_ || x < gapEndX + kAhead);
        if (!columnNear && !xNear) break;
        // The screen lies before the pending units, or near the end, where the tail will be.
        const bool screenAway = x + kAhead < gapX || x + kAhead >= gapEndX;
        if (tailFirst && !hasTail_ && screenAway &&
            line.size() - std::min(column, line.size()) <= tailUnits / 2 &&
            pending_ > 4 * tailUnits) {
            // A caret near the end of a long line: its tail is what the screen shows, not all
            // that comes before it.
            std::size_t units = tailUnits;
            measureTail(line, advances, units);
            while (hasTail_ && width() - chunkX(tailChunk_) < 2 * kAhead && pending_ > 0) {
                // Too narrow to hold a screen: measured again, twice as long.
                units *= 2;
                chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(tailChunk_),
                              chunks_.end());
                hasTail_ = false;
                pending_ = line.size() - measuredLength();
                dirty_ = true;
                measureTail(line, advances, units);
            }
            measured = true;
            continue;
        }
        // Twice as far each time, so that reaching the end of a long line costs what
        // measuring it whole would, and a little more.
        measureFurther(line, advances, std::max(gapStart, std::size_t{1} << 16));
        measured = true;
    }
    return measured;
}

std::ptrdiff_t LineMetrics::rechunk(std::u16string_view line, std::size_t start, std::size_t first,
                                    std::size_t end, std::size_t newLength,
                                    AdvanceCache& advances) {
    std::vector<Chunk> made;
    std::size_t at = start;
    for (std::size_t size : chunkLengths(line.substr(start, newLength), rules_)) {
        Chunk piece;
        piece.length = size;
        piece.tab = line[at] == u'\t';
        if (!piece.tab) piece.width = advances.estimate(line.substr(at, size));
        made.push_back(piece);
        at += size;
    }
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                  chunks_.begin() + static_cast<std::ptrdiff_t>(end));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(first), made.begin(), made.end());
    dirty_ = true;
    return static_cast<std::ptrdiff_t>(made.size()) - static_cast<std::ptrdiff_t>(end - first);
}

void LineMetrics::update(std::u16string_view line, std::size_t column, std::size_t removed,
                         std::size_t inserted, AdvanceCache& advances) {
    if (chunks_.empty()) {
        rechunk(line, 0, 0, 0, line.size(), advances);
        return;
    }
    refresh();
    // The chunk before the edit and the one after it are cut anew, so that a key typed at a
    // chunk's edge grows that chunk rather than making a new one of one unit. The measured
    // start and the tail are never cut together.
    const std::size_t head = headChunks();
    std::size_t first = chunkAtColumn(column > 0 ? column - 1 : 0);
    std::size_t last = chunkAtColumn(column + removed);
    const std::size_t start = starts_[first];
    const auto endOf = [this](std::size_t k) { return starts_[k] + chunks_[k].length; };
    std::size_t oldEnd = endOf(last);
    while (oldEnd - start - removed + inserted < rules_.minimum && last + 1 < head) {
        ++last;
        oldEnd = endOf(last);
    }
    const std::ptrdiff_t added =
        rechunk(line, start, first, last + 1, oldEnd - start - removed + inserted, advances);
    if (hasTail_ && first < tailChunk_)
        tailChunk_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(tailChunk_) + added);
}

LineMetrics LineMetrics::splitOff(std::size_t column, std::u16string_view head,
                                  std::u16string_view tail, AdvanceCache& advances) {
    LineMetrics rest;
    rest.rules_ = rules_;
    rest.tabStop_ = tabStop_;
    if (chunks_.empty()) return rest;
    refresh();
    const std::size_t k = chunkAtColumn(column);
    const std::size_t cutStart = starts_[k];
    const std::size_t cutEnd = starts_[k + 1];
    rest.chunks_.assign(chunks_.begin() + static_cast<std::ptrdiff_t>(k + 1), chunks_.end());
    if (column < cutEnd) {
        rest.chunks_.insert(rest.chunks_.begin(), Chunk{});
        rest.rechunk(tail, 0, 0, 1, cutEnd - column, advances);
    }
    chunks_.resize(k + 1);
    rechunk(head, cutStart, k, k + 1, column - cutStart, advances);
    return rest;
}

void LineMetrics::join(LineMetrics&& next, std::u16string_view line, AdvanceCache& advances) {
    const std::size_t seam = chunks_.size();
    chunks_.insert(chunks_.end(), next.chunks_.begin(), next.chunks_.end());
    dirty_ = true;
    if (seam == 0 || seam == chunks_.size()) return;
    refresh();
    rechunk(line, starts_[seam - 1], seam - 1, seam + 1, starts_[seam + 1] - starts_[seam - 1],
            advances);
}

void LineMetrics::refresh() const {
    if (!dirty_) return;
    starts_.resize(chunks_.size() + 1);
    xs_.resize(chunks_.size() + 1);
    std::size_t start = 0;
    double x = 0;
    for (std::size_t k = 0; k <= chunks_.size(); ++k) {
        // The tail starts past the pending gap.
        if (hasTail_ && k == tailChunk_) {
            start += pending_;
            x += pendingWidth_;
        }
        starts_[k] = start;
        xs_[k] = x;
        if (k == chunks_.size()) break;
        const Chunk& piece = chunks_[k];
        start += piece.length;
        x = piece.tab ? nextTabStop(x, tabStop_) : x + piece.width;
    }
    dirty_ = false;
}

std::size_t LineMetrics::length() const {
    refresh();
    return starts_.back() + (hasTail_ ? 0 : pending_);
}

double LineMetrics::width() const {
    refresh();
    return xs_.back() + (hasTail_ ? 0 : pendingWidth_);
}

std::size_t LineMetrics::measuredLength() const {
    refresh();
    return hasTail_ ? starts_[tailChunk_] - pending_ : starts_.back();
}

std::size_t LineMetrics::chunkStart(std::size_t index) const {
    refresh();
    return starts_[index];
}

double LineMetrics::chunkX(std::size_t index) const {
    refresh();
    return xs_[index];
}

double LineMetrics::chunkEndX(std::size_t index) const {
    refresh();
    const Chunk& piece = chunks_[index];
    return piece.tab ? nextTabStop(xs_[index], tabStop_) : xs_[index] + piece.width;
}

std::size_t LineMetrics::chunkAtColumn(std::size_t column) const {
    refresh();
    if (chunks_.empty()) return 0;
    // Finds the first chunk that ends after `column`, so a border belongs to the chunk on its
    // right: with starts 0, 100, 200, column 100 is in chunk 1. Column 200 would give 2 and is
    // held to the last chunk.
    const auto after = std::upper_bound(starts_.begin() + 1, starts_.end(), column);
    return std::min(static_cast<std::size_t>(after - starts_.begin() - 1), chunks_.size() - 1);
}

std::size_t LineMetrics::chunkAtX(double x) const {
    refresh();
    if (chunks_.empty()) return 0;
    const auto after = std::upper_bound(xs_.begin() + 1, xs_.end(), x);
    return std::min(static_cast<std::size_t>(after - xs_.begin() - 1), chunks_.size() - 1);
}

// Returns the growth of the chunk, not of the line: with stops of 80, a chunk going from 30 to 40
// before a tab leaves the tab's end at 80.
double LineMetrics::setExactWidth(std::size_t index, double width) {
    Chunk& piece = chunks_[index];
    const double growth = piece.tab ? 0 : width - piece.width;
    if (!piece.tab) piece.width = width;
    piece.exact = true;
    if (growth != 0) dirty_ = true;
    return growth;
}

double LineMetrics::tabColumnX(std::size_t index, std::size_t column) const {
    refresh();
    return column > starts_[index] ? chunkEndX(index) : xs_[index];
}

LineMetrics::Slice LineMetrics::sliceOf(std::size_t first, std::size_t end) const {
    const std::size_t endColumn =
        end > first ? starts_[end - 1] + chunks_[end - 1].length : starts_[first];
    return {first, end, starts_[first], endColumn, xs_[first]};
}

std::vector<LineMetrics::Slice> LineMetrics::slicesIn(double left, double right,
                                                      std::size_t marginChunks) const {
    std::vector<Slice> slices;
    if (chunks_.empty()) return slices;
    refresh();
    std::size_t first = chunkAtX(left) - std::min(chunkAtX(left), marginChunks);
    std::size_t last = std::min(chunkAtX(right) + marginChunks, chunks_.size() - 1);
    // The margins stay on the screen's side of the pending gap.
    if (hasTail_ && chunkAtX(left) >= tailChunk_) first = std::max(first, tailChunk_);
    if (hasTail_ && chunkAtX(right) < tailChunk_) last = std::min(last, tailChunk_ - 1);
    std::size_t runStart = first;
    for (std::size_t k = first; k <= last + 1; ++k) {
        const bool seam = hasTail_ && k == tailChunk_;
        if (k <= last && !chunks_[k].tab && !seam) continue;
        if (k > runStart) slices.push_back(sliceOf(runStart, k));
        runStart = seam && k <= last && !chunks_[k].tab ? k : k + 1;
    }
    return slices;
}

LineMetrics::Slice LineMetrics::sliceAt(std::size_t column, double left, double right,
                                        std::size_t marginChunks) const {
    if (chunks_.empty()) return {};
    refresh();
    const std::size_t k = chunkAtColumn(column);
    if (chunks_[k].tab) return sliceOf(k, k);
    for (const Slice& slice : slicesIn(left, right, marginChunks)) {
        if (slice.firstChunk <= k && k < slice.endChunk) return slice;
    }
    std::size_t first = k;
    const auto seam = [this](std::size_t at) { return hasTail_ && at == tailChunk_; };
    while (first > 0 && k - first < marginChunks && !chunks_[first - 1].tab && !seam(first)) {
        --first;
    }
    std::size_t end = k + 1;
    while (end < chunks_.size() && end - k <= marginChunks && !chunks_[end].tab && !seam(end)) {
        ++end;
    }
    return sliceOf(first, end);
}

}  // namespace lurrin
