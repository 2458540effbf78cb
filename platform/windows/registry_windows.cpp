#include <windows.h>

#include "platform/windows/windows_services.h"

namespace lurrin::platform {

namespace {

// On 64-bit Windows the predefined HKEYs are the 32-bit values sign-extended, so the two roots
// the program uses are mapped to Windows' own constants rather than widened as they are.
HKEY toHkey(KeyHandle key) {
    if (key == kHKeyLocalMachine) return HKEY_LOCAL_MACHINE;
    if (key == kHKeyCurrentUser) return HKEY_CURRENT_USER;
    return reinterpret_cast<HKEY>(key);
}

}  // namespace

// DWORD is unsigned long and std::uint32_t unsigned int: the same size but different types,
// so the values in and out go through DWORDs of our own rather than through cast pointers.
// Each starts as the caller's value, so what Windows leaves alone stays as it was.
Status AdvapiRegistry::RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t options,
                                     std::uint32_t samDesired, KeyHandle* result) {
    HKEY opened = nullptr;
    const LONG status =
        ::RegOpenKeyExA(toHkey(key), subKey, options, samDesired, result ? &opened : nullptr);
    if (result) *result = reinterpret_cast<KeyHandle>(opened);
    return status;
}

Status AdvapiRegistry::RegQueryValueExA(KeyHandle key, const char* valueName,
                                        std::uint32_t* reserved, std::uint32_t* type,
                                        std::uint8_t* data, std::uint32_t* dataSize) {
    DWORD reservedWord = reserved ? *reserved : 0;
    DWORD typeWord = type ? *type : 0;
    DWORD sizeWord = dataSize ? *dataSize : 0;
    const LONG status =
        ::RegQueryValueExA(toHkey(key), valueName, reserved ? &reservedWord : nullptr,
                           type ? &typeWord : nullptr, data, dataSize ? &sizeWord : nullptr);
    if (type) *type = typeWord;
    if (dataSize) *dataSize = sizeWord;
    return status;
}

Status AdvapiRegistry::RegCloseKey(KeyHandle key) {
    return ::RegCloseKey(toHkey(key));
}

}  // namespace lurrin::platform
