/*
 * Writes a section of settings as string values below a key of the current user. The constructor
 * fixes the application's key path; saveSection opens or creates the section's subkey under it,
 * writes the entries in order, flushes and closes the key. Registry errors come back in the
 * returned SettingsSave.
 */
#include <windows.h>

#include "platform/windows/windows_services.h"

namespace lurrin::platform {

namespace {

// On Windows wchar_t is UTF-16 like char16_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

RegistryUserSettings::RegistryUserSettings(std::u16string_view application)
    : key_(u"Software\\" + std::u16string(application)) {}

SettingsSave RegistryUserSettings::saveSection(std::u16string_view section,
                                               std::span<const SettingsEntry> entries) {
    const SettingsSave refused{false, "the registry refused the write"};
    const std::u16string path = key_ + u"\\" + std::u16string(section);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return refused;
    }
    bool written = true;
    for (const SettingsEntry& entry : entries) {
        const std::u16string name(entry.key);
        const std::u16string text(entry.text);
        // A string value holds its terminating NUL.
        const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
        // Once a write fails, && skips the remaining entries and the flush; values already written
        // stay, as nothing rolls them back. The size counts bytes: "ab" passes (2 + 1) * 2 = 6.
        written = written && RegSetValueExW(key, wide(name), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(text.c_str()),
                                            bytes) == ERROR_SUCCESS;
    }
    // On the disk before the program goes on, as Qt's QSettings had it.
    written = written && RegFlushKey(key) == ERROR_SUCCESS;
    // Reached after a failed write too, so the handle is closed on both outcomes.
    RegCloseKey(key);
    return written ? SettingsSave{true, {}} : refused;
}

}  // namespace lurrin::platform
