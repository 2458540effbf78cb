#pragma once

#include <cstdint>

namespace lurrin::platform {

// The three registry functions the program uses, with the Windows conventions: key handles,
// access masks, value types, a caller's buffer with its size in and out, and result codes.
// (Prefixed names: <windows.h> defines the plain ones as macros.)
using KeyHandle = std::uintptr_t;
using Status = long;

inline constexpr KeyHandle kHKeyCurrentUser = 0x80000001;
inline constexpr KeyHandle kHKeyLocalMachine = 0x80000002;

inline constexpr Status kErrorSuccess = 0;
inline constexpr Status kErrorFileNotFound = 2;
inline constexpr Status kErrorAccessDenied = 5;
inline constexpr Status kErrorInvalidHandle = 6;
inline constexpr Status kErrorMoreData = 234;

inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kKeyNotify = 0x0010;
inline constexpr std::uint32_t kKeyCreateLink = 0x0020;
inline constexpr std::uint32_t kReadControl = 0x20000;
inline constexpr std::uint32_t kKeyRead = 0x20019;

// Names and paths are in the system's ANSI code page, as with the Windows -A functions.
class Registry {
public:
    virtual ~Registry() = default;
    virtual Status RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t options,
                                 std::uint32_t samDesired, KeyHandle* result) = 0;
    virtual Status RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t* reserved,
                                    std::uint32_t* type, std::uint8_t* data,
                                    std::uint32_t* dataSize) = 0;
    virtual Status RegCloseKey(KeyHandle key) = 0;
};

}  // namespace lurrin::platform
