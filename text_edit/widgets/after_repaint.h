#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurrin {

// Runs `work` once the windows have been drawn with the changes made so far: Qt posts its
// repaint at low priority, and this is posted after it at the same priority.
void afterRepaint(std::function<void()> work);

// Frees a long text's lines after the repaint, so that a box emptied of hundreds of megabytes
// shows at once and gives the pages back after; a short text is freed here and now.
void freeAfterRepaint(std::vector<std::u16string> lines);

// Frees a long text's lines on a worker thread, so that the window goes on while hundreds of
// megabytes' pages go back; a short text is freed here and now.
void freeOnAWorker(std::vector<std::u16string> lines);

// Likewise for what a long text's view held, its measurements: tens of megabytes for hundreds.
template <class Held>
void freeAfterRepaint(Held held) {
    auto kept = std::make_shared<Held>(std::move(held));
    // Freed with the work, once it has run.
    afterRepaint([kept] {});
}

}  // namespace lurrin
