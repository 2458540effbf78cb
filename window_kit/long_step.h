#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace lurrin {

// Past this many UTF-16 units a whole-text step takes long enough, on a loaded machine, to keep
// the window from repainting for a tenth of a second. Below it the step is quicker here: a
// worker measured slower by more than the wait it saves (its start, and the wake-ups of both
// threads), 10 MiB of keywords Generated in 33-74 ms on a worker against 28-32 ms here.
inline constexpr std::size_t kLongStepUnits = std::size_t{16} << 20;

// A whole-text step (Generate, Copy) over a long text: the work runs on a worker thread while
// this thread turns a local event loop that paints, answers the window system and serves the
// clipboard, but holds the user's input until the step is over, with the busy cursor up. A
// step over at most kLongStepUnits units runs here and now, as any handler does.
//
// The work must read only what nothing but input could change; its result is given back on
// this thread, to be applied here. An exception it throws is thrown again here. While a long
// step runs, longStepRunning() is true: a handler that would start another step, or change what
// the work reads, is to wait for it.
template <class Work>
auto runLongStep(std::size_t units, Work&& work) -> std::invoke_result_t<Work&>;

bool longStepRunning();

namespace long_step_testing {
// Called on the worker thread before the work of every long step; for tests that hold the work
// until they have seen the window paint. Empty in the program.
void setBeforeWork(std::function<void()> hook);
}  // namespace long_step_testing

namespace long_step_detail {
// Runs `work` as runLongStep says; `work` catches nothing.
void run(std::size_t units, const std::function<void()>& work);
}  // namespace long_step_detail

template <class Work>
auto runLongStep(std::size_t units, Work&& work) -> std::invoke_result_t<Work&> {
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        long_step_detail::run(units, [&work] { work(); });
    } else {
        std::optional<Result> result;
        long_step_detail::run(units, [&work, &result] { result.emplace(work()); });
        return std::move(*result);
    }
}

}  // namespace lurrin
