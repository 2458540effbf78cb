#include "platform/linux/reg_file_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "case_name.h"

namespace lurrin::platform {
namespace {

const std::string kFixtures = LURRIN_TEST_FIXTURES;
const std::string kMsinfoFile = kFixtures + "/msinfo.reg";
constexpr const char* kLurrinKey = "SOFTWARE\\Lurrin Test";
constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

bool neverWritable(const std::string&) {
    return false;
}

KeyHandle openOrFail(Registry& registry, const char* subKey, KeyHandle root = kHKeyLocalMachine) {
    KeyHandle key = 0;
    EXPECT_EQ(registry.RegOpenKeyExA(root, subKey, 0, kKeyRead, &key), kErrorSuccess) << subKey;
    return key;
}

// The value's bytes read through a buffer of 4096 bytes, or the status when that failed.
struct Read {
    Status status;
    std::uint32_t type;
    std::string bytes;
};

Read readValue(Registry& registry, KeyHandle key, const char* name) {
    Read read{0, 0xFFFF, {}};
    std::vector<std::uint8_t> buffer(4096);
    auto size = static_cast<std::uint32_t>(buffer.size());
    read.status = registry.RegQueryValueExA(key, name, nullptr, &read.type, buffer.data(), &size);
    if (read.status == kErrorSuccess) read.bytes.assign(buffer.begin(), buffer.begin() + size);
    return read;
}

class RegFileRegistryTest : public testing::Test {
protected:
    RegFileRegistry registry{kMsinfoFile, neverWritable};
};

TEST_F(RegFileRegistryTest, GivesTheSystemInformationValuesWithTheirNul) {
    using namespace std::string_literals;
    const KeyHandle path = openOrFail(registry, kMsinfoKey);
    const Read read = readValue(registry, path, "PATH");
    EXPECT_EQ(read.status, kErrorSuccess);
    EXPECT_EQ(read.type, kRegSz);
    EXPECT_EQ(read.bytes,
              "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe\0"s);

    const KeyHandle location = openOrFail(registry, "SOFTWARE\\Microsoft\\Shared Tools Location");
    EXPECT_EQ(readValue(registry, location, "MSINFO").bytes,
              "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\0"s);
    EXPECT_NE(path, location);
    EXPECT_EQ(registry.RegCloseKey(path), kErrorSuccess);
    EXPECT_EQ(registry.RegCloseKey(location), kErrorSuccess);
}

TEST_F(RegFileRegistryTest, MatchesKeysAndValueNamesIgnoringCase) {
    using namespace std::string_literals;
    const KeyHandle key = openOrFail(registry, "software\\MICROSOFT\\shared tools\\msInfo");
    EXPECT_EQ(readValue(registry, key, "Path").status, kErrorSuccess);
    EXPECT_EQ(readValue(registry, key, "Paths").status, kErrorFileNotFound);

    const KeyHandle lurrin = openOrFail(registry, kLurrinKey);
    EXPECT_EQ(readValue(registry, lurrin, "count").bytes, "\x2A\0\0\0"s);
    EXPECT_EQ(readValue(registry, lurrin, "COUNT").type, kRegDword);
    EXPECT_EQ(readValue(registry, lurrin, nullptr).bytes, "the default\0"s);
    EXPECT_EQ(readValue(registry, lurrin, "").bytes, "the default\0"s);
}

TEST_F(RegFileRegistryTest, KeepsTheRootsApart) {
    using namespace std::string_literals;
    const KeyHandle user = openOrFail(registry, "Software\\Lurrin Test", kHKeyCurrentUser);
    EXPECT_EQ(readValue(registry, user, "Where").bytes, "the user's\0"s);
    EXPECT_EQ(readValue(registry, user, "Count").status, kErrorFileNotFound);
}

struct OpenCase {
    const char* name;
    KeyHandle root;
    const char* subKey;
    Status status;
    friend void PrintTo(const OpenCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryOpens : public RegFileRegistryTest,
                             public testing::WithParamInterface<OpenCase> {};

TEST_P(RegFileRegistryOpens, FailWithTheWindowsCodeAndANullHandle) {
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(GetParam().root, GetParam().subKey, 0, kKeyRead, &key),
              GetParam().status);
    EXPECT_EQ(key, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RegFileRegistryOpens,
    testing::Values(
        OpenCase{"ClassesRoot", 0x80000000, kMsinfoKey, kErrorInvalidHandle},
        OpenCase{"NullRoot", 0, kMsinfoKey, kErrorInvalidHandle},
        OpenCase{"MissingKey", kHKeyLocalMachine, "SOFTWARE\\Nothing", kErrorFileNotFound},
        OpenCase{"OnlyAParentInTheFile", kHKeyLocalMachine, "SOFTWARE\\Microsoft",
                 kErrorFileNotFound},
        OpenCase{"SubKeyOfAKey", kHKeyLocalMachine,
                 "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\More", kErrorFileNotFound},
        OpenCase{"MachineKeyUnderTheUser", kHKeyCurrentUser, kMsinfoKey, kErrorFileNotFound},
        OpenCase{"WholePathAsSubKey", kHKeyLocalMachine,
                 "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                 kErrorFileNotFound}),
    CaseName());

struct AccessCase {
    const char* name;
    std::uint32_t samDesired;
    bool writable;
    Status status;
    friend void PrintTo(const AccessCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(RegFileRegistryAccess, RefusesWriteRightsUnlessTheFileIsWritable) {
    std::vector<std::string> asked;
    RegFileRegistry registry(kMsinfoFile, [&](const std::string& path) {
        asked.push_back(path);
        return GetParam().writable;
    });
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, GetParam().samDesired, &key),
              GetParam().status);
    EXPECT_EQ(key != 0, GetParam().status == kErrorSuccess);
    for (const std::string& path : asked) EXPECT_EQ(path, kMsinfoFile);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RegFileRegistryAccess,
    testing::Values(AccessCase{"Read", kKeyRead, false, kErrorSuccess},
                    AccessCase{"QueryValue", kKeyQueryValue, false, kErrorSuccess},
                    AccessCase{"ReadControlNotifyEnumerate",
                               kReadControl | kKeyNotify | kKeyEnumerateSubKeys, false,
                               kErrorSuccess},
                    AccessCase{"SetValue", kKeyRead | kKeySetValue, false, kErrorAccessDenied},
                    AccessCase{"CreateSubKey", kKeyCreateSubKey, false, kErrorAccessDenied},
                    AccessCase{"CreateLink", kKeyCreateLink, false, kErrorAccessDenied},
                    AccessCase{"AllAccess", 0xF003F, false, kErrorAccessDenied},
                    AccessCase{"WriteToAWritableFile", 0x20006, true, kErrorSuccess}),
    CaseName());

TEST(RegFileRegistryWriteRights, FindsTheKeyBeforeAskingAboutWriteRights) {
    RegFileRegistry registry(kMsinfoFile, neverWritable);
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, "SOFTWARE\\Nothing", 0, 0xF003F, &key),
              kErrorFileNotFound);
}

TEST(RegFileRegistryWriteRights, CurrentUserMayWriteFollowsTheFileSystem) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "lurrin_reg_file_registry_writable.reg";
    std::ofstream(file) << "x";
    EXPECT_TRUE(currentUserMayWrite(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(currentUserMayWrite(file.string()));  // nothing there to write
}

struct BufferCase {
    const char* name;
    const char* valueName;
    std::uint32_t bufferSize;
    Status status;
    std::uint32_t sizeAfter;
    friend void PrintTo(const BufferCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryBuffers : public RegFileRegistryTest,
                               public testing::WithParamInterface<BufferCase> {};

TEST_P(RegFileRegistryBuffers, CopyOnlyWhatFitsWhole) {
    const KeyHandle key = openOrFail(registry, kLurrinKey);
    const BufferCase& row = GetParam();
    std::vector<std::uint8_t> buffer(row.bufferSize + 1, '#');  // one guard byte past the end
    std::uint32_t size = row.bufferSize;
    std::uint32_t type = 0xFFFF;
    EXPECT_EQ(registry.RegQueryValueExA(key, row.valueName, nullptr, &type, buffer.data(), &size),
              row.status);
    EXPECT_EQ(size, row.sizeAfter);
    EXPECT_NE(type, 0xFFFFu);  // given with the needed size too
    const auto written = static_cast<std::size_t>(
        std::count_if(buffer.begin(), buffer.end(), [](std::uint8_t byte) { return byte != '#'; }));
    EXPECT_EQ(written, row.status == kErrorSuccess ? row.sizeAfter : 0u);
    EXPECT_EQ(buffer.back(), '#');
    if (row.status == kErrorSuccess) {
        EXPECT_EQ(buffer[row.sizeAfter - 1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RegFileRegistryBuffers,
    testing::Values(BufferCase{"Exactly1024Bytes", "Fits1024", 1024, kErrorSuccess, 1024},
                    BufferCase{"1025BytesInto1024", "Needs1025", 1024, kErrorMoreData, 1025},
                    BufferCase{"1025BytesInto1025", "Needs1025", 1025, kErrorSuccess, 1025},
                    BufferCase{"1024BytesIntoALargerBuffer", "Fits1024", 2000, kErrorSuccess, 1024},
                    BufferCase{"StringIntoNoRoom", "Fits1024", 0, kErrorMoreData, 1024}),
    CaseName());

TEST_F(RegFileRegistryTest, GivesTheSizeWhenThereIsNoBuffer) {
    const KeyHandle key = openOrFail(registry, kLurrinKey);
    std::uint32_t size = 7;
    std::uint32_t type = 0;
    EXPECT_EQ(registry.RegQueryValueExA(key, "Needs1025", nullptr, &type, nullptr, &size),
              kErrorSuccess);
    EXPECT_EQ(size, 1025u);
    EXPECT_EQ(type, kRegSz);
    EXPECT_EQ(registry.RegQueryValueExA(key, "Count", nullptr, nullptr, nullptr, nullptr),
              kErrorSuccess);
}

TEST_F(RegFileRegistryTest, LeavesTypeAndSizeAloneForAMissingValue) {
    const KeyHandle key = openOrFail(registry, kLurrinKey);
    std::uint8_t buffer[8] = {};
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = 99;
    EXPECT_EQ(registry.RegQueryValueExA(key, "Absent", nullptr, &type, buffer, &size),
              kErrorFileNotFound);
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_EQ(type, 99u);
}

TEST_F(RegFileRegistryTest, AnswersOnlyForOpenHandles) {
    const KeyHandle key = openOrFail(registry, kLurrinKey);
    const KeyHandle again = openOrFail(registry, kLurrinKey);
    EXPECT_NE(key, 0u);
    EXPECT_NE(again, key);  // each open is its own handle
    EXPECT_EQ(registry.RegCloseKey(key), kErrorSuccess);
    EXPECT_EQ(readValue(registry, key, "Count").status, kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(key), kErrorInvalidHandle);
    EXPECT_EQ(readValue(registry, again, "Count").status, kErrorSuccess);

    EXPECT_EQ(readValue(registry, again + 1000, "Count").status, kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(again + 1000), kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(0), kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(again), kErrorSuccess);
}

TEST(RegFileRegistryFiles, ReadsUtf16LeAsUtf8) {
    using namespace std::string_literals;
    RegFileRegistry registry(kFixtures + "/msinfo_utf16le.reg", neverWritable);
    const KeyHandle key = openOrFail(registry, kMsinfoKey);
    EXPECT_EQ(readValue(registry, key, "Path").bytes,
              "C:\\Programme\\Gemeinsame Dateien\\Microsoft Shared\\MSInfo\\msinfo32.exe\0"s);
    EXPECT_EQ(readValue(registry, key,
                        "Gr\xC3\xB6\xC3\x9F"
                        "e")
                  .bytes,
              "\xC3\x9Cn\xC3\xAF"
              "c\xC3\xB8"
              "d\xC3\xA9 \xE2\x82\xAC\0"s);
}

struct LoadCase {
    const char* name;
    std::string path;
    std::string standardError;  // what loading it writes
    friend void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(RegFileRegistryLoads, KeepNoKeysAndSayWhyAtMostOnce) {
    testing::internal::CaptureStderr();
    RegFileRegistry registry(GetParam().path, neverWritable);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().standardError);
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, kKeyRead, &key),
              kErrorFileNotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegFileRegistryLoads,
    testing::Values(
        LoadCase{"Missing", kFixtures + "/missing.reg", ""},
        LoadCase{"MalformedLine", kFixtures + "/malformed.reg",
                 "lurrin: " + kFixtures + "/malformed.reg: line 5: expected \"name\"=value\n"},
        LoadCase{"Utf16BigEndian", kFixtures + "/bad_bom_utf16be.reg",
                 "lurrin: " + kFixtures +
                     "/bad_bom_utf16be.reg: line 1: UTF-16 must be little-endian, with the byte "
                     "order mark FF FE\n"}),
    CaseName());

struct UnreadableCase {
    const char* name;
    std::string path;
    std::string reason;  // the start of it; the system's own words follow
    friend void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(RegFileRegistryUnreadable, SaysWhyOnOneLine) {
    testing::internal::CaptureStderr();
    RegFileRegistry registry(GetParam().path, neverWritable);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, testing::StartsWith("lurrin: " + GetParam().path + ": " + GetParam().reason));
    EXPECT_THAT(said, testing::EndsWith("\n"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, RegFileRegistryUnreadable,
                         testing::Values(UnreadableCase{"Folder", kFixtures,
                                                        "cannot read the file: "},
                                         UnreadableCase{"PathThroughAFile", kMsinfoFile + "/x.reg",
                                                        "cannot open the file: "}),
                         CaseName());

}  // namespace
}  // namespace lurrin::platform
