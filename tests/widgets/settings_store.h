#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <span>
#include <string>

// The per-user settings store as this system keeps it: on Windows the user's one registry key,
// HKEY_CURRENT_USER\Software\LURRIN; on Linux the file LURRIN.conf in the folder that QSettings
// is pointed at. One implementation each, in linux/ and windows/.
namespace lurrin::testing_support::settings_store {

// Removes the part of the store that outlives the test's own folder: the registry key.
void removeUserKey();

// Whether the program has written anything to the store of the test whose folder this is.
bool written(const QString& folder);

// The store, read as the program wrote it.
std::unique_ptr<QSettings> open(const QString& folder);

struct TextValue {
    const char* key;
    QString text;
};

// Checks, in the store itself rather than through QSettings, that the group Settings holds
// each of `values` as text, in the store's own form.
void expectSettingsHoldText(const QString& folder, std::span<const TextValue> values);

// Empty where a test can make writing the store fail; where it cannot, why.
std::string whyNoWriteCanBeMadeToFail();

// Where the store is a file, makes it hold `bytes`, as an earlier run or the user left it, and
// returns empty; where it is not, returns why not.
std::string putStoreFile(const QString& folder, const QByteArray& bytes);

}  // namespace lurrin::testing_support::settings_store
