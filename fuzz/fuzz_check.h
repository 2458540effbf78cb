#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The checks of the fuzz targets. assert() is compiled out in RelWithDebInfo, and a failed
// check must end the run with a crash that libFuzzer saves as an artifact.
#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::lurrin::fuzz::fail(#condition, __FILE__, __LINE__, {}))
#define FUZZ_CHECK_MSG(condition, detail) \
    ((condition) ? void(0) : ::lurrin::fuzz::fail(#condition, __FILE__, __LINE__, (detail)))

namespace lurrin::fuzz {

[[noreturn]] inline void fail(const char* condition, const char* file, int line,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    std::abort();
}

// Bytes as hex, so that a failure shows exactly what differed.
inline std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

inline std::string hex(std::u16string_view units) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char16_t unit : units) {
        if (!out.empty()) out += ' ';
        for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[unit >> shift & 0xF];
    }
    return out;
}

}  // namespace lurrin::fuzz
