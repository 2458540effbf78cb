#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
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
    const RegValue* findValue(std::string_view name) const;
};

struct RegFile {
    // By full path with the root written out, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft".
    std::map<std::string, RegKey, CaseInsensitiveLess> keys;
    const RegKey* findKey(std::string_view path) const;
};

struct RegParseError {
    std::size_t line = 0;  // 1-based; 0 when the fault lies with the file as a whole
    std::string reason;
    std::string message() const;  // "line 7: expected ..." or, for line 0, the reason alone
};

inline constexpr std::size_t kMaxRegFileSize = 16 * 1024 * 1024;

using RegParseResult = std::variant<RegFile, RegParseError>;

// Reads a file in the Windows registry export format ("Windows Registry Editor Version 5.00"),
// UTF-8 (with or without a byte order mark) or UTF-16LE with its byte order mark. All or
// nothing: any fault gives an error and no keys. Deletions ([-key], "name"=-) are faults, as
// nothing is there to delete from.
RegParseResult parseRegFile(std::string_view bytes);

}  // namespace lurrin::platform
