#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lurrin::platform {

// One value as RegQueryValueExA returns it, the ANSI code page being UTF-8: strings (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) as UTF-8 with their NUL terminators, all else as raw bytes.
struct RegValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    friend bool operator==(const RegValue&, const RegValue&) = default;
};

// Orders key paths and value names ignoring case, as the registry matches them. Only ASCII
// letters are folded: the names looked up are ASCII, and other bytes must then match exactly.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const noexcept;
};

struct RegKey {
    std::map<std::string, RegValue, CaseInsensitiveLess> values;  // "" is the default value, @
    // By name. A tree rather than a map of whole paths, so that a deep key costs its depth and
    // not the square of it.
    std::map<std::string, std::unique_ptr<RegKey>, CaseInsensitiveLess> subKeys;
    const RegValue* findValue(std::string_view name) const;
};

struct RegFile {
    // The root keys by their full names, e.g. "HKEY_LOCAL_MACHINE". The parents of every key
    // are keys too, as an import creates them.
    std::map<std::string, std::unique_ptr<RegKey>, CaseInsensitiveLess> roots;
    // By full path with the root written out, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft".
    const RegKey* findKey(std::string_view path) const;
    // Every key with its full path, each before the keys below it, in the order of the names.
    std::vector<std::pair<std::string, const RegKey*>> keys() const;
};

// A line that was skipped, or read otherwise than it is written.
struct RegFault {
    std::size_t line = 0;  // 1-based; 0 when the fault lies with the file as a whole
    std::string reason;
    std::string message() const;  // "line 7: expected ..." or, for line 0, the reason alone
    friend bool operator==(const RegFault&, const RegFault&) = default;
};

// Far above the largest exports of a whole registry, and small enough that every value's size
// fits in 32 bits.
inline constexpr std::size_t kMaxRegFileSize = std::size_t{1} << 30;
inline constexpr std::string_view kTooLargeReason =
    "the file is larger than 1 GiB; nothing in it is read";
// A broken file could have a fault on every line; a few say enough, and the rest are counted.
inline constexpr std::size_t kMaxReportedFaults = 5;

struct RegParseResult {
    RegFile file;
    std::vector<RegFault> faults;  // the first kMaxReportedFaults, in the order of their lines
    std::size_t faultCount = 0;    // all of them
};

// Windows' registry is at most 512 levels deep; regedit cannot create a key below that.
inline constexpr std::size_t kMaxKeyDepth = 512;

// Reads a file as regedit imports it: the header "REGEDIT4" or "Windows Registry Editor
// Version 5.00" on the first line; UTF-16LE with its byte order mark, or else the ANSI code
// page (UTF-8 here, with or without a byte order mark); lines ending in CR LF, LF or CR. A
// line that regedit would skip is skipped and noted as a fault, and the rest of the file is
// kept. Deletions ([-key], "name"=-) apply in the order of the file.
RegParseResult parseRegFile(std::string_view bytes);

// The file's bytes in order, a chunk at a time, each valid until the next call; an empty one
// at the end.
using RegFileSource = std::function<std::string_view()>;

// The same reading, the same faults, but only the keys named (full paths, matched ignoring
// case) are kept with their values; the keys on the way to them are kept without theirs. All
// else is read and let go, so that a large file costs only the keys that are asked for.
RegParseResult parseRegFile(std::string_view bytes, const std::vector<std::string>& onlyKeys);
// As the one above, the file read from the source as it goes, so that only a line of it is held
// at a time. The size is the source's to limit.
RegParseResult parseRegFile(const RegFileSource& source, const std::vector<std::string>& onlyKeys);

}  // namespace lurrin::platform
