#include <gtest/gtest.h>
#include <windows.h>

#include "settings_store.h"

namespace lurrin::testing_support::settings_store {
namespace {

constexpr const wchar_t* kUserKey = L"Software\\LURRIN";

}  // namespace

void removeUserKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kUserKey);
}

// The registry key is the whole store; the test's folder holds none of it.
bool written(const QString& /*folder*/) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::unique_ptr<QSettings> open(const QString& /*folder*/) {
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\LURRIN"),
                                       QSettings::NativeFormat);
}

void expectSettingsHoldText(const QString& folder, std::span<const TextValue> values) {
    // Each a string value of the key Settings below HKEY_CURRENT_USER\Software\LURRIN.
    for (const auto& [key, expected] : values) {
        wchar_t text[32] = {};
        DWORD size = sizeof text;
        const LONG status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\LURRIN\\Settings",
                                         QString::fromLatin1(key).toStdWString().c_str(),
                                         RRF_RT_REG_SZ, nullptr, text, &size);
        ASSERT_EQ(status, ERROR_SUCCESS) << key;
        EXPECT_EQ(QString::fromWCharArray(text), expected) << key;
    }
    // And nothing else beside them.
    const std::unique_ptr<QSettings> stored = open(folder);
    stored->beginGroup("Settings");
    EXPECT_EQ(stored->childKeys().size(), static_cast<qsizetype>(values.size()));
}

std::string whyNoWriteCanBeMadeToFail() {
    return "Wine lets every registry write through, so no write can be made to fail";
}

std::string putStoreFile(const QString& /*folder*/, const QByteArray& /*bytes*/) {
    return "the store is a registry key, not a file";
}

}  // namespace lurrin::testing_support::settings_store
