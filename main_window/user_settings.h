#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace lurrin {

// The per-user settings store of the application "LURRIN", in the system's own format: on
// Windows the registry key HKEY_CURRENT_USER\Software\LURRIN, each section a subkey and each
// value a string; elsewhere LURRIN.conf in the user's configuration folder, each section a group.
std::unique_ptr<QSettings> openUserSettings();

// Why the store could not be written, as far as can be found out: QSettings tells only that
// writing failed.
QString whyUserSettingsCannotBeWritten(const QSettings& settings);

}  // namespace lurrin
