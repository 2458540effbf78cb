#pragma once

#include <string>
#include <string_view>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"
#include "platform/settings_file.h"

// The Windows implementations, declared without <windows.h> so that only their own sources
// pull in its macros.
namespace lurrin::platform {

// advapi32's registry functions, with any root key; the handles are Windows' own HKEYs.
class AdvapiRegistry final : public Registry {
public:
    Status RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t options,
                         std::uint32_t samDesired, KeyHandle* result) override;
    Status RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t* reserved,
                            std::uint32_t* type, std::uint8_t* data,
                            std::uint32_t* dataSize) override;
    Status RegCloseKey(KeyHandle key) override;
};

class CreateProcessLauncher final : public ProcessLauncher {
public:
    void launch(std::u16string_view commandLine) override;
};

class FindFirstFileFinder final : public FileFinder {
public:
    std::u16string findNormalFile(std::u16string_view path) override;
};

// The current user's registry key Software\<application>: each section a subkey, each value a
// string (REG_SZ).
class RegistryUserSettings final : public UserSettingsStore {
public:
    explicit RegistryUserSettings(std::u16string_view application);
    // Named as Qt's QSettings names a registry key.
    std::u16string place() const override { return u"\\HKEY_CURRENT_USER\\" + key_; }
    SettingsSave saveSection(std::u16string_view section,
                             std::span<const SettingsEntry> entries) override;

private:
    std::u16string key_;  // below HKEY_CURRENT_USER
};

}  // namespace lurrin::platform
