#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lurrin {

// Advances of single code points, measured once each: what a run of text takes before it is
// shaped for real (kerning and joining left out), so that a very long line gets a width at once.
class AdvanceCache {
public:
    using Measure = std::function<double(char32_t)>;
    explicit AdvanceCache(Measure measure);

    double advance(char32_t codePoint);
    double estimate(std::u16string_view text);

private:
    Measure measure_;
    std::vector<float> basic_;  // the Basic Multilingual Plane; negative while unmeasured
    std::unordered_map<char32_t, double> others_;
};

// How a long line is cut into chunks: about `target` code units each, never more than
// `maximum`, preferably just after a space so that a cut falls between words.
struct ChunkRules {
    std::size_t target = 256;
    std::size_t minimum = 128;
    std::size_t maximum = 512;
};

// Where a chunk may end: never inside a surrogate pair, never before a combining mark,
// variation selector or after a zero-width joiner.
bool isChunkBoundary(std::u16string_view text, std::size_t column);

// Lengths of the chunks that `text` is cut into; a tab is always a chunk of its own, since its
// width depends on where it stands.
std::vector<std::size_t> chunkLengths(std::u16string_view text, const ChunkRules& rules);

// The horizontal arithmetic of one long line: the chunks it is cut into, their widths
// (estimated from single advances until shaped for real), and from those the x of any chunk
// and the chunk at any x, all without shaping more than what is on screen.
class LineMetrics {
public:
    struct Chunk {
        std::size_t length = 0;
        double width = 0;
        bool tab = false;
        bool exact = false;  // measured shaped, not estimated
    };
    // A run of whole chunks that is shaped as one text, between two tabs at most.
    struct Slice {
        std::size_t firstChunk = 0;
        std::size_t endChunk = 0;  // one past the last
        std::size_t start = 0;     // columns
        std::size_t end = 0;
        double x = 0;
    };

    LineMetrics() = default;
    LineMetrics(std::u16string_view line, AdvanceCache& advances, double tabStop,
                ChunkRules rules = {});
    // A line measured only as far as about `units` (to a chunk's end): the rest waits until
    // measureOn() reaches it, its width meanwhile guessed from the mean of what was measured.
    // What a box shows first, the start of the line, is then there without measuring it all.
    // A caret asked for near the end of a long line unmeasured that far gets the line's last
    // few thousand units measured instead (the tail): the units between the measured start and
    // the tail stay pending, one gap with a guessed width, until something needs them.
    static LineMetrics measuredAsFarAs(std::u16string_view line, AdvanceCache& advances,
                                       double tabStop, std::size_t units, ChunkRules rules = {});

    // Units not yet cut into chunks: past the measured start, before the tail if there is one.
    std::size_t pendingUnits() const { return pending_; }
    bool hasTail() const { return hasTail_; }
    // The first chunk of the tail; chunkCount() without one.
    std::size_t tailChunk() const { return hasTail_ ? tailChunk_ : chunks_.size(); }
    // Measures on, while pending units remain, until the chunks reach past `column` and `x`
    // with some to spare; with `tailFirst`, a column near the end of a long line gets its tail
    // measured instead. Returns whether it measured anything.
    bool measureOn(std::u16string_view line, AdvanceCache& advances, std::size_t column, double x,
                   bool tailFirst = false);
    // Measures about `units` more of the pending units, from the measured start on. Once they
    // reach the tail, the tail is cut again with them, as a measuring of the whole would cut it;
    // until then the tail keeps its x.
    void measureFurther(std::u16string_view line, AdvanceCache& advances, std::size_t units);

    // After `removed` units at `column` were replaced by `inserted` units; `line` is the new text.
    // With units pending, the edit must end before measuredLength().
    void update(std::u16string_view line, std::size_t column, std::size_t removed,
                std::size_t inserted, AdvanceCache& advances);
    // Cuts the line at `column`: this keeps the head, the tail is returned. The texts are the
    // two new lines.
    LineMetrics splitOff(std::size_t column, std::u16string_view head, std::u16string_view tail,
                         AdvanceCache& advances);
    // Appends the next line's chunks; `line` is the joined text.
    void join(LineMetrics&& next, std::u16string_view line, AdvanceCache& advances);

    std::size_t chunkCount() const { return chunks_.size(); }
    const Chunk& chunk(std::size_t index) const { return chunks_[index]; }
    // Of the whole line, the pending units and their guessed width included.
    std::size_t length() const;
    double width() const;
    // Of the chunks measured from the start on, the tail left out.
    std::size_t measuredLength() const;
    std::size_t chunkStart(std::size_t index) const;
    double chunkX(std::size_t index) const;
    // Where a chunk ends on screen: before the pending gap, chunkX(index + 1) is past the gap.
    double chunkEndX(std::size_t index) const;
    // The chunk that holds the unit at `column`; the end of the line belongs to the last chunk.
    std::size_t chunkAtColumn(std::size_t column) const;
    // The chunk under `x`; left of the line the first, right of it the last.
    std::size_t chunkAtX(double x) const;
    // Records a chunk's shaped width; returns how much it grew.
    double setExactWidth(std::size_t index, double width);
    // The x of a column in a tab chunk: the tab's left or right edge.
    double tabColumnX(std::size_t index, std::size_t column) const;

    // The slices that cover [left, right] and `marginChunks` chunks beyond each side.
    std::vector<Slice> slicesIn(double left, double right, std::size_t marginChunks) const;
    // The slice that holds `column` among slicesIn(left, right, ...), or one around the column
    // alone when it lies outside them; none (an empty slice) for a column in a tab chunk.
    Slice sliceAt(std::size_t column, double left, double right, std::size_t marginChunks) const;

private:
    // Chunks [first, end), which start at `start`, become the chunks of `newLength` units from
    // there; returns how many more chunks there are.
    std::ptrdiff_t rechunk(std::u16string_view line, std::size_t start, std::size_t first,
                           std::size_t end, std::size_t newLength, AdvanceCache& advances);
    void measureTail(std::u16string_view line, AdvanceCache& advances, std::size_t units);
    void guessPendingWidth();
    std::size_t headChunks() const { return hasTail_ ? tailChunk_ : chunks_.size(); }
    void refresh() const;
    Slice sliceOf(std::size_t first, std::size_t end) const;

    std::vector<Chunk> chunks_;
    ChunkRules rules_;
    double tabStop_ = 80;
    // Prefix sums, redone after a change: a few tens of thousands of additions.
    mutable std::vector<std::size_t> starts_;
    mutable std::vector<double> xs_;
    mutable bool dirty_ = true;
    std::size_t pending_ = 0;
    double pendingWidth_ = 0;
    bool hasTail_ = false;
    std::size_t tailChunk_ = 0;
};

}  // namespace lurrin
