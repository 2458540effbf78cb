#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "main_window/saved_geometry.h"
#include "platform/settings_file.h"

namespace lurrin {

struct UserSettingsSave {
    bool saved = false;
    QString store;  // the file or registry key written to
    QString why;    // not saved: why; saved: what else happened, or empty
};

// Writes `values` into `section` of the per-user settings store of the application "LURRIN",
// in the system's own format: on Windows the registry key HKEY_CURRENT_USER\Software\LURRIN,
// each section a subkey and each value a string; elsewhere LURRIN.conf in the user's
// configuration folder, each section a group, written whole or not at all.
UserSettingsSave saveUserSettings(std::u16string_view section,
                                  const std::vector<SettingValue>& values);

// Where saveUserSettings takes its store from: platform::makeUserSettingsStore, unless a test
// puts another in its place.
using UserSettingsStoreFactory = std::function<std::unique_ptr<platform::UserSettingsStore>(
    std::u16string_view application, std::u16string_view configFolder)>;
void setUserSettingsStoreFactory(UserSettingsStoreFactory factory);

}  // namespace lurrin
