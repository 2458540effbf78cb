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
    if (end - from <= rules.maximum) return end;
    const std::size_t low = from + rules.minimum;
    const std::size_t target = from + rules.target;
    const std::size_t high = from + rules.maximum;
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
    return (std::floor(x / tabStop) + 1) * tabStop;
}

}  // namespace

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
    rechunk(line, 0, 0, line.size(), advances);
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
    const std::size_t measured = starts_.back();
    const std::size_t total = measured + pending_;
    std::size_t end = std::min(total, measured + std::max<std::size_t>(units, 1));
    while (end < total && !isChunkBoundary(line, end)) ++end;
    const std::size_t first = chunks_.empty() ? 0 : chunks_.size() - 1;
    const std::size_t start = chunks_.empty() ? 0 : starts_[first];
    rechunk(line, first, chunks_.size(), end - start, advances);
    pending_ = total - end;
    pendingWidth_ = 0;
    if (pending_ > 0 && end > 0) {
        refresh();
        pendingWidth_ = xs_.back() / static_cast<double>(end) * static_cast<double>(pending_);
    }
}

bool LineMetrics::measureOn(std::u16string_view line, AdvanceCache& advances, std::size_t column,
                            double x) {
    // Enough to spare that a screen or a few chunks further need no more.
    const std::size_t columnAhead = 8 * rules_.maximum;
    constexpr double kAhead = 4096;
    bool measured = false;
    while (pending_ > 0) {
        refresh();
        if (starts_.back() > column + columnAhead && xs_.back() > x + kAhead) break;
        // Twice as far each time, so that reaching the end of a long line costs what
        // measuring it whole would, and a little more.
        measureFurther(line, advances, std::max<std::size_t>(starts_.back(), std::size_t{1} << 16));
        measured = true;
    }
    return measured;
}

void LineMetrics::rechunk(std::u16string_view line, std::size_t first, std::size_t end,
                          std::size_t newLength, AdvanceCache& advances) {
    const std::size_t start = first < chunks_.size() ? chunkStart(first) : measuredLength();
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
}

void LineMetrics::update(std::u16string_view line, std::size_t column, std::size_t removed,
                         std::size_t inserted, AdvanceCache& advances) {
    if (chunks_.empty()) {
        rechunk(line, 0, 0, line.size(), advances);
        return;
    }
    refresh();
    // The chunk before the edit and the one after it are cut anew, so that a key typed at a
    // chunk's edge grows that chunk rather than making a new one of one unit.
    std::size_t first = chunkAtColumn(column > 0 ? column - 1 : 0);
    std::size_t last = chunkAtColumn(column + removed);
    const std::size_t start = starts_[first];
    std::size_t oldEnd = starts_[last + 1];
    while (oldEnd - start - removed + inserted < rules_.minimum && last + 1 < chunks_.size()) {
        ++last;
        oldEnd = starts_[last + 1];
    }
    rechunk(line, first, last + 1, oldEnd - start - removed + inserted, advances);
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
        rest.rechunk(tail, 0, 1, cutEnd - column, advances);
    }
    chunks_.resize(k + 1);
    rechunk(head, k, k + 1, column - cutStart, advances);
    return rest;
}

void LineMetrics::join(LineMetrics&& next, std::u16string_view line, AdvanceCache& advances) {
    const std::size_t seam = chunks_.size();
    chunks_.insert(chunks_.end(), next.chunks_.begin(), next.chunks_.end());
    dirty_ = true;
    if (seam == 0 || seam == chunks_.size()) return;
    refresh();
    rechunk(line, seam - 1, seam + 1, starts_[seam + 1] - starts_[seam - 1], advances);
}

void LineMetrics::refresh() const {
    if (!dirty_) return;
    starts_.resize(chunks_.size() + 1);
    xs_.resize(chunks_.size() + 1);
    starts_[0] = 0;
    xs_[0] = 0;
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const Chunk& piece = chunks_[k];
        starts_[k + 1] = starts_[k] + piece.length;
        xs_[k + 1] = piece.tab ? nextTabStop(xs_[k], tabStop_) : xs_[k] + piece.width;
    }
    dirty_ = false;
}

std::size_t LineMetrics::length() const {
    refresh();
    return starts_.back() + pending_;
}

double LineMetrics::width() const {
    refresh();
    return xs_.back() + pendingWidth_;
}

std::size_t LineMetrics::measuredLength() const {
    refresh();
    return starts_.back();
}

std::size_t LineMetrics::chunkStart(std::size_t index) const {
    refresh();
    return starts_[index];
}

double LineMetrics::chunkX(std::size_t index) const {
    refresh();
    return xs_[index];
}

std::size_t LineMetrics::chunkAtColumn(std::size_t column) const {
    refresh();
    if (chunks_.empty()) return 0;
    const auto after = std::upper_bound(starts_.begin() + 1, starts_.end(), column);
    return std::min(static_cast<std::size_t>(after - starts_.begin() - 1), chunks_.size() - 1);
}

std::size_t LineMetrics::chunkAtX(double x) const {
    refresh();
    if (chunks_.empty()) return 0;
    const auto after = std::upper_bound(xs_.begin() + 1, xs_.end(), x);
    return std::min(static_cast<std::size_t>(after - xs_.begin() - 1), chunks_.size() - 1);
}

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
    return column > starts_[index] ? xs_[index + 1] : xs_[index];
}

LineMetrics::Slice LineMetrics::sliceOf(std::size_t first, std::size_t end) const {
    return {first, end, starts_[first], starts_[end], xs_[first]};
}

std::vector<LineMetrics::Slice> LineMetrics::slicesIn(double left, double right,
                                                      std::size_t marginChunks) const {
    std::vector<Slice> slices;
    if (chunks_.empty()) return slices;
    refresh();
    const std::size_t first = chunkAtX(left) - std::min(chunkAtX(left), marginChunks);
    const std::size_t last = std::min(chunkAtX(right) + marginChunks, chunks_.size() - 1);
    std::size_t runStart = first;
    for (std::size_t k = first; k <= last + 1; ++k) {
        if (k <= last && !chunks_[k].tab) continue;
        if (k > runStart) slices.push_back(sliceOf(runStart, k));
        runStart = k + 1;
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
    while (first > 0 && k - first < marginChunks && !chunks_[first - 1].tab) --first;
    std::size_t end = k + 1;
    while (end < chunks_.size() && end - k <= marginChunks && !chunks_[end].tab) ++end;
    return sliceOf(first, end);
}

}  // namespace lurrin
