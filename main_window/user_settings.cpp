/*
 * Saves one section of settings through a store obtained from a replaceable factory, and turns the
 * store's result into Qt strings for the caller.
 */
#include "main_window/user_settings.h"

#include <QStandardPaths>
#include <memory>
#include <utility>

#include "build_info.h"
#include "platform/services.h"
#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

// The function-local static is built on first use, so it is ready however early a caller replaces
// or uses the factory.
UserSettingsStoreFactory& storeFactory() {
    static UserSettingsStoreFactory factory = &platform::makeUserSettingsStore;
    return factory;
}

}  // namespace

void setUserSettingsStoreFactory(UserSettingsStoreFactory factory) {
    storeFactory() = std::move(factory);
}

UserSettingsSave saveUserSettings(std::u16string_view section,
                                  const std::vector<SettingValue>& values) {
    // Where QSettings keeps an application's settings, so that files written before stay in use.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Each save asks the factory for a store, so a replacement applies from the next save on.
    const std::unique_ptr<platform::UserSettingsStore> store =
        storeFactory()(kApplicationTitle, toU16(folder));
    std::vector<platform::SettingsEntry> entries;
    for (const SettingValue& value : values) entries.push_back({value.key, value.text});
    const platform::SettingsSave save = store->saveSection(section, entries);
    // The place is filled in on failure too, so the caller can name the store either way.
    return {save.saved, toQString(store->place()), QString::fromStdString(save.why)};
}

}  // namespace lurrin
