#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <cstddef>

namespace lurrin {

// Above this many UTF-16 units a whole-text step (paste, Generate, Copy, Clear) can keep a slow
// machine busy for a second or more; below it the step is over before a cursor would show.
inline constexpr std::size_t kBusyCursorUnits = std::size_t{4} << 20;

// The wait cursor over all windows for as long as it lives, so that a step that holds the
// window says so; taken away on every way out of the step, a throw included. Qt stacks
// override cursors, so guards may nest.
class BusyCursor {
public:
    explicit BusyCursor(bool shown = true) : shown_(shown) {
        if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // For a step over `units` of text.
    static BusyCursor forUnits(std::size_t units) { return BusyCursor(units > kBusyCursorUnits); }
    ~BusyCursor() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};

}  // namespace lurrin
