#include "main_window/user_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "platform/services.h"
#include "version/build_info.h"
#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

UserSettingsSave saveToRegistry(const std::u16string& key, std::u16string_view section,
                                const std::vector<SettingValue>& values) {
    // Named by its key rather than as organisation and application: QSettings would put an
    // application-less store under Software\LURRIN\OrganizationDefaults.
    QSettings settings(toQString(key), QSettings::NativeFormat);
    settings.beginGroup(toQString(section));
    for (const SettingValue& value : values) {
        settings.setValue(toQString(value.key), toQString(value.text));
    }
    settings.endGroup();
    settings.sync();
    const bool saved = settings.status() == QSettings::NoError;
    return {saved, settings.fileName(), saved ? QString() : "the registry refused the write"};
}

}  // namespace

UserSettingsSave saveUserSettings(std::u16string_view section,
                                  const std::vector<SettingValue>& values) {
    const std::unique_ptr<platform::SettingsFile> file = platform::makeUserSettingsFile();
    if (!file) {
        return saveToRegistry(platform::userSettingsRegistryKey(kApplicationTitle), section,
                              values);
    }
    // Where QSettings keeps an application's settings, so that files written before stay in use.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = folder + "/" + toQString(kApplicationTitle) + ".conf";
    if (folder.isEmpty()) return {false, path, "no configuration folder is known"};
    std::vector<platform::SettingsEntry> entries;
    for (const SettingValue& value : values) entries.push_back({value.key, value.text});
    const platform::SettingsSave save = file->saveSection(toU16(path), section, entries);
    return {save.saved, path, QString::fromStdString(save.why)};
}

}  // namespace lurrin
