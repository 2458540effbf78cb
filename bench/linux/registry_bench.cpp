// The registry file as System Information's click reads it, and its parser alone.
//
// BM_Click: a regedit export of the given size on disk, the key the program asks for at its
// end, read as the click reads it (GetKeyValue through a fresh RegFileRegistry, which reads
// and parses the file). Counters: `kept_MiB`, the resident memory the click leaves behind
// while the registry lives on (the most of the iterations; what the allocator holds of what the
// click freed counts, as the process keeps it), and `kept_permille`, that over the file's size.
// Arguments: the size in MiB; 1 for UTF-16LE as regedit exports, 0 for the ANSI code page; 1 for
// one small key per line pair (a million keys in 45 MB), 0 for keys of several values as exports
// have.
//
// BM_ParseDepth: one key of the given depth, names of 16 letters. A registry holds 512 levels;
// deeper keys are read and skipped. Counter `ns_per_level` stays flat when the cost is linear.
//
// BM_ParseSize: an export of the given size in MiB parsed in memory, keeping every key (1) or
// only the one asked for (0), as the program does. Counter `ns_per_byte` stays flat when the
// cost is linear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "about/get_key_value.h"
#include "bench/system_memory.h"
#include "platform/freed_memory.h"
#include "platform/linux/reg_file_parser.h"
#include "platform/linux/reg_file_registry.h"

namespace {

using namespace lurrin::platform;

constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kMsinfoPath = std::string("HKEY_LOCAL_MACHINE\\") + kMsinfoKey;

// A regedit export of about `bytes` bytes in UTF-8 (ASCII only), the MSINFO key at its end.
std::string exportOf(std::size_t bytes, bool smallKeys) {
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    out.reserve(bytes + 4096);
    std::string data = "\"Data\"=hex:";
    for (int i = 0; i < 64; ++i) {
        data += i == 0 ? "" : (i % 25 == 0 ? ",\\\r\n  " : ",");
        data += "a5";
    }
    for (std::uint64_t key = 0; out.size() < bytes; ++key) {
        const std::string number = std::to_string(key);
        if (smallKeys) {
            out += "\r\n[HKEY_CURRENT_USER\\K" + number + "]\r\n\"v\"=dword:00000001\r\n";
            continue;
        }
        out += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{" + number +
               "-0000-4000-8000-00000000ABCD}\\InprocServer32]\r\n";
        out += "@=\"C:\\\\Windows\\\\System32\\\\component" + number + ".dll\"\r\n";
        out += "\"ThreadingModel\"=\"Apartment\"\r\n\"Flags\"=dword:00000010\r\n";
        out += data + "\r\n";
    }
    out += "\r\n[" + kMsinfoPath + "]\r\n\"PATH\"=\"C:\\\\Windows\\\\msinfo32.exe\"\r\n";
    return out;
}

std::string asUtf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    out.reserve(2 + ascii.size() * 2);
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Made once for each kind and size, and removed at the end of the run.
class ExportFiles {
public:
    ~ExportFiles() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    std::string path(std::int64_t mib, bool utf16, bool smallKeys) {
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("lurrin-registry-bench-" + std::to_string(std::random_device{}()));
            std::filesystem::create_directories(folder_);
        }
        const std::filesystem::path file =
            folder_ / (std::to_string(mib) + (utf16 ? "-utf16" : "-ansi") +
                       (smallKeys ? "-small" : "") + ".reg");
        if (!std::filesystem::exists(file)) {
            // UTF-16 doubles every byte: half as much text for the same file size.
            const auto size = static_cast<std::size_t>(mib) << 20;
            const std::string text = exportOf(utf16 ? size / 2 : size, smallKeys);
            std::ofstream(file, std::ios::binary) << (utf16 ? asUtf16Le(text) : text);
        }
        return file.string();
    }

private:
    std::filesystem::path folder_;
};

ExportFiles files;

void BM_Click(benchmark::State& state) {
    const bool utf16 = state.range(1) != 0;
    const bool smallKeys = state.range(2) != 0;
    const std::string file = files.path(state.range(0), utf16, smallKeys);
    const auto fileMiB = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    // The file once before, so that every click finds it in the page cache alike.
    { std::ifstream(file, std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max()); }
    double kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // What earlier clicks freed is given back first, so that it is not counted again.
        returnFreedMemory();
        const double before = lurrin::bench::residentMiB();
        state.ResumeTiming();
        RegFileRegistry registry(file, [](const std::string&) { return false; });
        std::u16string path;
        const bool found =
            lurrin::GetKeyValue(registry, kHKeyLocalMachine,
                                u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH", path);
        state.PauseTiming();
        if (!found || path != u"C:\\Windows\\msinfo32.exe") {
            state.SkipWithError("the click did not find the value");
            break;
        }
        kept = std::max(kept, lurrin::bench::residentMiB() - before);
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["kept_MiB"] = kept;
    state.counters["kept_permille"] = 1000 * kept / fileMiB;
}
BENCHMARK(BM_Click)
    ->ArgNames({"MiB", "utf16", "small_keys"})
    ->Args({30, 1, 0})
    ->Args({300, 1, 0})
    ->Args({300, 0, 0})
    ->Args({45, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ParseDepth(benchmark::State& state) {
    const auto levels = static_cast<std::size_t>(state.range(0));
    std::string bytes = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < levels; ++i) bytes += "\\abcdefghijklmnop";
    bytes += "]\r\n\"v\"=\"1\"\r\n";
    for (auto _ : state) {
        RegParseResult result = parseRegFile(bytes);
        benchmark::DoNotOptimize(result);
    }
    state.counters["ns_per_level"] = benchmark::Counter(
        static_cast<double>(levels) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseDepth)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond);

void BM_ParseSize(benchmark::State& state) {
    const std::string bytes = exportOf(static_cast<std::size_t>(state.range(0)) << 20, false);
    const bool everyKey = state.range(1) != 0;
    for (auto _ : state) {
        RegParseResult result = everyKey ? parseRegFile(bytes) : parseRegFile(bytes, {kMsinfoPath});
        benchmark::DoNotOptimize(result);
    }
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(bytes.size()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseSize)
    ->ArgNames({"MiB", "every_key"})
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
