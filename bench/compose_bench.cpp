// Composing the meta tags against a plain copy of the same keywords. Sizes are in UTF-16 code
// units (characters typed); throughput counts the keywords' bytes, two per code unit, so the
// compose and copy figures compare directly. Composing should cost at most 3x the copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/keyword_list.h"
#include "main_window/meta_tags.h"

namespace {

using lurrin::bench::keywordList;
using lurrin::bench::Specials;

constexpr std::u16string_view kTitle = u"Ostwick Web Design - Sites That Get Found";
constexpr std::u16string_view kDescription =
    u"Hand-made web sites for small businesses, with search engine optimisation, hosting and "
    u"support included.";

void setKeywordBytes(benchmark::State& state, std::size_t units) {
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(units * sizeof(char16_t)));
}

void composeWith(benchmark::State& state, Specials specials) {
    const auto units = static_cast<std::size_t>(state.range(0));
    const std::u16string keywords = keywordList(units, specials);
    for (auto _ : state) {
        std::u16string tags = lurrin::composeMetaTags(kTitle, kDescription, keywords);
        benchmark::DoNotOptimize(tags.data());
        benchmark::ClobberMemory();
    }
    setKeywordBytes(state, units);
}

void BM_Compose_Escaping(benchmark::State& state) {
    composeWith(state, Specials::Some);
}
void BM_Compose_NoSpecials(benchmark::State& state) {
    composeWith(state, Specials::None);
}

// The floor: what it costs just to allocate a new string and copy the keywords into it.
void BM_Copy_Baseline(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    const std::u16string keywords = keywordList(units, Specials::Some);
    for (auto _ : state) {
        benchmark::DoNotOptimize(keywords.data());
        std::u16string copy(keywords);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    setKeywordBytes(state, units);
}

void keywordSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Compose_Escaping)->Apply(keywordSizes);
BENCHMARK(BM_Compose_NoSpecials)->Apply(keywordSizes);
BENCHMARK(BM_Copy_Baseline)->Apply(keywordSizes);

BENCHMARK_MAIN();
