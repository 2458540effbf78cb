#pragma once

#include <QBrush>
#include <QFont>
#include <QInputMethodEvent>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_edit/core/line_metrics.h"

class QPainter;
class QPaintDevice;

namespace lurrin {

// How a box lays out its lines.
struct LineLayoutRules {
    QFont font;
    QPaintDevice* device = nullptr;
    // For a line laid out whole. A slice of a long line takes it too, but always left to right.
    QTextOption option;
    // The width a whole line is laid out in; below zero, as wide as it takes, aligned left.
    double wholeWidth = -1;
    bool leadingIncluded = false;
    // Control characters and line separators shown as spaces, as a QLineEdit shows them.
    bool blankControls = false;
    // Only the line and paragraph separators shown as spaces.
    bool blankSeparators = false;
    // Slices start on whole pixels, so that a slice is drawn exactly as a line laid out from
    // its first character would be.
    bool wholePixelSlices = false;
    // A caret near the end of a long line gets only the line's tail measured, not all of it:
    // for a box that shows the line around its caret alone.
    bool tailFirst = false;
};

// What an input method is composing: shown at the caret, not yet part of the text.
struct Preedit {
    QString text;
    QList<QInputMethodEvent::Attribute> attributes;
    int caret = 0;  // where in `text` the caret stands
    bool isEmpty() const { return text.isEmpty(); }
};

// What a line is laid out with: the box's rules, its advance cache, and the preedit when it is
// composed in this line.
struct LineShaping {
    const LineLayoutRules& rules;
    AdvanceCache& advances;
    const Preedit* preedit = nullptr;
    std::size_t preeditColumn = 0;
};

// How one paint shows a line.
struct LinePainting {
    QPointF origin;  // where the line's x = 0 and its top fall
    // When set, each layout is moved up or down so that its baseline, rounded as a QLineEdit
    // rounds it, falls this far below the top, whatever fonts its characters took.
    std::optional<int> baseline;
    double left = 0;  // the stretch of the line on screen, in the line's x
    double right = 0;
    double height = 0;  // of a long line: for a selected tab and a caret in one
    // Columns; `selectionTo` one past the line's end takes its line break too.
    std::size_t selectionFrom = 0;
    std::size_t selectionTo = 0;
    QBrush highlight;
    QBrush highlightedText;
    bool caret = false;
    std::size_t caretColumn = 0;
    int caretWidth = 1;
    QRect clip;
};

// One line of a box as it is drawn. A line of ordinary length is laid out whole; a longer one
// is cut into chunks whose widths are summed (LineMetrics), and only the slices of chunks on
// screen are shaped. The text is the caller's and is handed in with each call.
class ShapedLine {
public:
    // Past this many code units a line is drawn from its chunks instead of laid out whole.
    static constexpr std::size_t kWholeLineLimit = 4096;
    // Chunks shaped beyond each side of the screen, so that a word or a right-to-left run that
    // crosses the edge is shaped with its neighbours.
    static constexpr std::size_t kMarginChunks = 1;
    // Of a long line, what is measured when it is laid out: more is measured as it comes on
    // screen, so that the first screen of a line of millions shows without measuring them all.
    static constexpr std::size_t kMeasuredFirst = std::size_t{1} << 16;

    ShapedLine() = default;
    ShapedLine(std::u16string_view text, const LineShaping& shaping);
    ShapedLine(ShapedLine&&) noexcept = default;
    ShapedLine& operator=(ShapedLine&&) noexcept = default;
    ~ShapedLine();

    static bool isLong(std::u16string_view text) { return text.size() > kWholeLineLimit; }
    const LineMetrics* metrics() const { return metrics_.get(); }

    // After `removed` units at `column` were replaced by `inserted` units; `text` is the new line.
    void update(std::u16string_view text, const LineShaping& shaping, std::size_t column,
                std::size_t removed, std::size_t inserted);
    // Enter in a long line: the chunks are shared out, not cut again. This keeps the head.
    ShapedLine splitOff(std::size_t column, std::u16string_view head, std::u16string_view tail,
                        const LineShaping& shaping);
    // Appends the next line's chunks; `text` is the joined line.
    void join(ShapedLine&& next, std::u16string_view text, const LineShaping& shaping);
    // Forgets what was shaped, as when the preedit or the width changes.
    void dropLayouts();

    double width(std::u16string_view text, const LineShaping& shaping) const;
    double height(std::u16string_view text, const LineShaping& shaping, double longHeight) const;
    // The ascent of a line laid out whole; of a long line, `longAscent`.
    double ascent(std::u16string_view text, const LineShaping& shaping, double longAscent) const;
    bool isRightToLeft(std::u16string_view text) const;

    // The x of the caret before `column`; at the preedit's column, within the preedit.
    double xOfColumn(std::u16string_view text, const LineShaping& shaping, std::size_t column,
                     double left, double right) const;
    std::size_t columnAtX(std::u16string_view text, const LineShaping& shaping, double x,
                          double left, double right) const;
    // Of a long line not yet measured to its end, measures about `units` more; returns whether
    // some are still pending.
    bool measureFurther(std::u16string_view text, const LineShaping& shaping, std::size_t units);
    // Shapes the chunks about to be seen and records their true widths. Returns whether any
    // width changed; `leftGrowth`, when given, gets how much the chunks left of `left` grew.
    bool measure(std::u16string_view text, const LineShaping& shaping, double left, double right,
                 double* leftGrowth = nullptr);
    void draw(QPainter& painter, std::u16string_view text, const LineShaping& shaping,
              const LinePainting& how) const;

private:
    struct SliceLayout {
        std::size_t start = 0;
        std::size_t end = 0;
        std::unique_ptr<QTextLayout> layout;
    };

    void refresh(std::u16string_view text, const LineShaping& shaping);
    // Measures a long line on until it reaches past `column` and `x`; returns whether it did.
    bool measureOn(std::u16string_view text, const LineShaping& shaping, std::size_t column,
                   double x) const;
    std::unique_ptr<QTextLayout> makeLayout(std::u16string_view text, const LineShaping& shaping,
                                            std::size_t start, std::size_t end, bool whole) const;
    QTextLayout* wholeLayout(std::u16string_view text, const LineShaping& shaping) const;
    QTextLayout* sliceLayout(std::u16string_view text, const LineShaping& shaping,
                             const LineMetrics::Slice& slice) const;
    double sliceX(const LineShaping& shaping, const LineMetrics::Slice& slice) const;
    double tabX(const LineShaping& shaping, std::size_t chunk, std::size_t column) const;
    int preeditShift(const LineShaping& shaping, std::size_t column, std::size_t start,
                     std::size_t end) const;
    QList<QTextLayout::FormatRange> selectionRanges(std::size_t length, const LinePainting& how,
                                                    std::size_t start, std::size_t end) const;

    std::unique_ptr<LineMetrics> metrics_;        // long lines only
    mutable std::unique_ptr<QTextLayout> whole_;  // ordinary lines, made when first needed
    mutable std::vector<SliceLayout> slices_;     // the few slices shaped lately
};

}  // namespace lurrin
