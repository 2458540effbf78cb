// The advapi32 registry against the real registry: values written with RegSetValueExA under a
// test key of the current user's own, read back through the platform interface.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/services.h"
#include "platform/settings_file.h"

namespace lurrin::platform {
namespace {

// The array's size counts the closing zero, 53 characters and 1 making 54 bytes, and the value is
// stored with that zero. The size checks below compare with this same count.
const char kFolder[] = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";

// The native calls write the two values and the platform interface reads them back, so a mistake
// in the interface cannot cancel itself out by being in both the writing and the reading.
class RegistryWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A name of this process's own, so that parallel runs do not meet.
        key_ = "Software\\LURRIN registry test " + std::to_string(GetCurrentProcessId());
        subKey_ = key_ + "\\Shared Tools";
        HKEY created = nullptr;
        // Creating the inner key also creates the missing key_ above it, which is why TearDown has
        // two keys to delete. The handle has the right to set values and no more.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        const DWORD count = 42;
        const LONG folderSet = RegSetValueExA(
            created, "Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(kFolder), sizeof kFolder);
        const LONG countSet = RegSetValueExA(created, "Count", 0, REG_DWORD,
                                             reinterpret_cast<const BYTE*>(&count), sizeof count);
        // Closed before the results are checked, because a failing ASSERT_EQ returns from SetUp at
        // once and would leave the handle open.
        RegCloseKey(created);
        ASSERT_EQ(folderSet, ERROR_SUCCESS);
        ASSERT_EQ(countSet, ERROR_SUCCESS);
    }

    void TearDown() override {
        // RegDeleteKeyA refuses a key that still has subkeys, so the inner key goes first. Its
        // values go with it.
        EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, subKey_.c_str()), ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str()), ERROR_SUCCESS);
    }

    // Opens the fixture's inner key for reading; the test that calls it closes the handle. The
    // checks are EXPECT because an ASSERT cannot stand in a function that returns a value, so
    // after a failed open the test still runs on.
    KeyHandle open() {
        KeyHandle handle = 0;
        EXPECT_EQ(registry_->RegOpenKeyExA(kHKeyCurrentUser, subKey_.c_str(), 0, kKeyRead, &handle),
                  kErrorSuccess);
        EXPECT_NE(handle, 0u);
        return handle;
    }

    std::unique_ptr<Registry> registry_ = makeMachineRegistry();
    std::string key_;
    std::string subKey_;
};

TEST_F(RegistryWindowsTest, PredefinedRootsAreWindowsOwn) {
    // Windows widens them with a sign on 64 bits; the 32-bit values are the same.
    EXPECT_EQ(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_CURRENT_USER)),
              kHKeyCurrentUser);
    EXPECT_EQ(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE)),
              kHKeyLocalMachine);
}

TEST_F(RegistryWindowsTest, ReadsAStringInTwoSteps) {
    const KeyHandle handle = open();

    std::uint32_t type = kRegNone;
    std::uint32_t size = 0;
    // With no buffer the query succeeds and gives only the type and the size, here 54, which the
    // second step uses to make its buffer.
    ASSERT_EQ(registry_->RegQueryValueExA(handle, "Folder", nullptr, &type, nullptr, &size),
              kErrorSuccess);
    EXPECT_EQ(type, kRegSz);
    ASSERT_EQ(size, sizeof kFolder);

    // Filled with 0xff so that the closing zero must come from the registry: in a zeroed buffer a
    // missing one would go unnoticed.
    std::vector<std::uint8_t> data(size, 0xff);
    // Reset so that the check after the second query cannot pass on the type left by the first.
    type = kRegNone;
    ASSERT_EQ(registry_->RegQueryValueExA(handle, "Folder", nullptr, &type, data.data(), &size),
              kErrorSuccess);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(size, sizeof kFolder);
    // The string is built up to the first zero, so this leans on the stored zero being among the
    // bytes read.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data())), kFolder);

    EXPECT_EQ(registry_->RegCloseKey(handle), kErrorSuccess);
}

TEST_F(RegistryWindowsTest, ReadsADword) {
    const KeyHandle handle = open();
    std::uint32_t type = kRegNone;
    std::uint32_t value = 0;
    // The size goes in as the room in the buffer and comes back as the bytes stored, both 4 for a
    // DWORD.
    std::uint32_t size = sizeof value;
    ASSERT_EQ(registry_->RegQueryValueExA(handle, "Count", nullptr, &type,
                                          reinterpret_cast<std::uint8_t*>(&value), &size),
              kErrorSuccess);
    EXPECT_EQ(type, kRegDword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(registry_->RegCloseKey(handle), kErrorSuccess);
}

TEST_F(RegistryWindowsTest, ASmallBufferGetsMoreDataAndTheSizeNeeded) {
    const KeyHandle handle = open();
    // Four bytes of room against 54 stored: the call fails, yet size rises from 4 to 54, so a
    // caller can make a larger buffer and ask again. What the buffer then holds is not checked.
    std::uint8_t data[4] = {};
    std::uint32_t size = sizeof data;
    EXPECT_EQ(registry_->RegQueryValueExA(handle, "Folder", nullptr, nullptr, data, &size),
              kErrorMoreData);
    EXPECT_EQ(size, sizeof kFolder);
    EXPECT_EQ(registry_->RegCloseKey(handle), kErrorSuccess);
}

// The same answer comes from two places: a value missing under an open key, and a key that cannot
// be opened because it does not exist.
TEST_F(RegistryWindowsTest, MissingValuesAndKeysAreNotFound) {
    const KeyHandle handle = open();
    std::uint32_t size = 0;
    EXPECT_EQ(registry_->RegQueryValueExA(handle, "Nothing", nullptr, nullptr, nullptr, &size),
              kErrorFileNotFound);
    EXPECT_EQ(registry_->RegCloseKey(handle), kErrorSuccess);

    KeyHandle missing = 0;
    EXPECT_EQ(registry_->RegOpenKeyExA(kHKeyCurrentUser, (key_ + "\\Nothing").c_str(), 0, kKeyRead,
                                       &missing),
              kErrorFileNotFound);
}

TEST_F(RegistryWindowsTest, OpensUnderTheLocalMachine) {
    KeyHandle handle = 0;
    // SOFTWARE is there on every Windows, and opening it to read needs no administrator rights, so
    // the test writes nothing under this root.
    ASSERT_EQ(registry_->RegOpenKeyExA(kHKeyLocalMachine, "SOFTWARE", 0, kKeyRead, &handle),
              kErrorSuccess);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(registry_->RegCloseKey(handle), kErrorSuccess);
}

TEST_F(RegistryWindowsTest, ClosingNoKeyIsAnInvalidHandle) {
    EXPECT_EQ(registry_->RegCloseKey(0), kErrorInvalidHandle);
}

// The user's settings: each entry a string value of the section's subkey below
// HKEY_CURRENT_USER\Software\<application>, the key named as Qt names it.
TEST(UserSettingsWindows, WritesEachEntryAsAStringOfTheSectionsKey) {
    const std::wstring application =
        L"LURRIN settings test " + std::to_wstring(GetCurrentProcessId());
    // Copied unit by unit, which keeps the text whole because wchar_t is 16 bits wide on Windows.
    const std::u16string application16(application.begin(), application.end());
    const std::unique_ptr<UserSettingsStore> store = makeUserSettingsStore(application16, u"");
    EXPECT_EQ(store->place(), u"\\HKEY_CURRENT_USER\\Software\\" + application16);
    const SettingsEntry entries[] = {{u"MainLeft", u"15"}, {u"MainTop", u"-30"}};
    const SettingsSave save = store->saveSection(u"Settings", entries);
    EXPECT_TRUE(save.saved) << save.why;
    const std::wstring key = L"Software\\" + application;
    for (const auto& [name, expected] :
         {std::pair{L"MainLeft", L"15"}, std::pair{L"MainTop", L"-30"}}) {
        wchar_t text[32] = {};
        // In bytes, not characters: 64 for the 32 wide characters. The call changes it to the size
        // of the value, so it is set afresh for each entry.
        DWORD size = sizeof text;
        DWORD type = REG_NONE;
        // As stored: RegGetValue would pass a REG_EXPAND_SZ off as a plain string.
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, (key + L"\\Settings").c_str(), name,
                               RRF_RT_ANY | RRF_NOEXPAND, &type, text, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << "type";
        EXPECT_EQ(std::wstring(text), expected);
    }
    // Takes the Settings subkey along with the key, so no order of deletion is needed here. The
    // checks above are all EXPECT, so a failed one does not skip this removal.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()), ERROR_SUCCESS);
}

}  // namespace
}  // namespace lurrin::platform
