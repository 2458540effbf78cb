// The floor that composing the tags is compared with: one memcpy of the text, as UTF-16, into
// pages the copy touches first, as a fresh string's are. Prints one line per run, in ms.
// Usage: memcpy_floor BYTES [RUNS]
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BYTES [RUNS]\n", argv[0]);
        return 2;
    }
    const std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (bytes == 0 || runs <= 0) return 2;
    const auto source = std::make_unique<char[]>(bytes);
    std::memset(source.get(), 'w', bytes);
    // Fresh pages each run: each target is new and kept to the end, so that no run writes into
    // pages an earlier one freed.
    std::vector<std::unique_ptr<char[]>> targets;
    for (int run = 0; run < runs; ++run) {
        const auto& target = targets.emplace_back(new char[bytes]);
        const auto started = std::chrono::steady_clock::now();
        std::memcpy(target.get(), source.get(), bytes);
        const auto took = std::chrono::steady_clock::now() - started;
        // Read back one byte so that the copy cannot be left out.
        volatile char last = target[bytes - 1];
        (void)last;
        std::printf("%.3f\n", std::chrono::duration<double, std::milli>(took).count());
    }
    return 0;
}
