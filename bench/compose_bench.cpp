// Composing the meta tags against a plain copy of what composing gives. Each iteration composes
// and then copies the composed text into a fresh buffer with memcpy, so that both sides pay one
// allocation of the same size and run under the same load; the counter `ratio` is the time of
// composing over the time of the copy. Composing should cost at most 3x the copy.
//
// Arguments: keyword length in UTF-16 code units; 1 with characters to escape, 0 without; and
// where the memory comes from. With new pages every allocation of 128 KiB or more is mapped
// afresh and page-faulted by whoever writes it first, as in a program's first Generate; with
// reused pages the allocator keeps what was freed, so that neither side faults and the ratio is
// the work alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bench/keyword_list.h"
#include "bench/system_memory.h"
#include "main_window/meta_tags.h"

namespace {

using Clock = std::chrono::steady_clock;
using lurrin::bench::keywordList;
using lurrin::bench::Specials;

constexpr std::u16string_view kTitle = u"Ostwick Web Design - Sites That Get Found";
constexpr std::u16string_view kDescription =
    u"Hand-made web sites for small businesses, with search engine optimisation, hosting and "
    u"support included.";

enum Pages : std::int64_t { NewPages = 0, ReusedPages = 1 };

bool setPages(Pages pages) {
    using lurrin::bench::HeapPages;
    return lurrin::bench::takeLargeBlocksFrom(pages == NewPages ? HeapPages::New
                                                                : HeapPages::Reused);
}

// Small sizes are timed in batches, so that reading the clock stays a small part of a batch;
// the time is then a batch's, and the counters are for one compose.
constexpr std::size_t kBatchUnits = 64 << 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Compose(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    const Specials specials = state.range(1) != 0 ? Specials::Some : Specials::None;
    const auto pages = static_cast<Pages>(state.range(2));
    if (!setPages(pages)) {
        state.SkipWithError("the allocator could not be told where to take the memory from");
        return;
    }
    const std::u16string keywords = keywordList(units, specials);
    // Also the warm-up: with reused pages, the heap now holds a block of the size needed.
    const std::u16string composed = lurrin::composeMetaTags(kTitle, kDescription, keywords);
    const std::size_t batch = std::max<std::size_t>(1, kBatchUnits / composed.size());

    double composeSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        const Clock::time_point composeStart = Clock::now();
        for (std::size_t i = 0; i < batch; ++i) {
            std::u16string tags = lurrin::composeMetaTags(kTitle, kDescription, keywords);
            benchmark::DoNotOptimize(tags.data());
            benchmark::ClobberMemory();
        }
        const double composing = secondsSince(composeStart);

        const Clock::time_point copyStart = Clock::now();
        for (std::size_t i = 0; i < batch; ++i) {
            auto copy = std::make_unique_for_overwrite<char16_t[]>(composed.size() + 1);
            std::memcpy(copy.get(), composed.data(), (composed.size() + 1) * sizeof(char16_t));
            benchmark::DoNotOptimize(copy.get());
            benchmark::ClobberMemory();
        }
        copySeconds += secondsSince(copyStart);

        composeSeconds += composing;
        state.SetIterationTime(composing);
    }
    setPages(NewPages);

    const auto perCompose = [&](double seconds) {
        return benchmark::Counter(seconds * 1e6 / static_cast<double>(batch),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["compose_us"] = perCompose(composeSeconds);
    state.counters["memcpy_us"] = perCompose(copySeconds);
    state.counters["ratio"] = copySeconds > 0 ? composeSeconds / copySeconds : 0;
    const auto composes = state.iterations() * static_cast<std::int64_t>(batch);
    state.SetItemsProcessed(composes);
    state.SetBytesProcessed(composes *
                            static_cast<std::int64_t>(composed.size() * sizeof(char16_t)));
    if (batch > 1) state.SetLabel(std::to_string(batch) + " composes an iteration");
}

void composeCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"units", "escapes", "reused_pages"});
    for (const std::int64_t pages : {NewPages, ReusedPages}) {
        for (const std::int64_t escapes : {1, 0}) {
            for (const std::int64_t units :
                 {1 << 10, 8 << 10, 32 << 10, 256 << 10, 1 << 20, 10 << 20, 16 << 20, 32 << 20}) {
                b->Args({units, escapes, pages});
            }
        }
    }
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Compose)->Apply(composeCases);

BENCHMARK_MAIN();
