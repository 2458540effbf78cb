// GetKeyValue through the real registry: each test writes its value with RegSetValueExA under
// a key of its own, below the current user and below the local machine, and reads it back
// through advapi32. Wine never refuses an access mask (every user counts as an administrator
// there), so a refused open, ERROR_ACCESS_DENIED, stays tested with the fake registry only.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "about/get_key_value.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "support/case_name.h"

namespace lurrin::platform {
namespace {

struct Root {
    const char* name;
    HKEY hkey;
    KeyHandle handle;
    friend void PrintTo(const Root& root, std::ostream* out) { *out << root.name; }
};

const Root kRoots[] = {{"CurrentUser", HKEY_CURRENT_USER, kHKeyCurrentUser},
                       {"LocalMachine", HKEY_LOCAL_MACHINE, kHKeyLocalMachine}};

std::u16string u16(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// A key of this process's own, so that tests running side by side do not meet.
class TestKey : public testing::Test {
protected:
    void make(const Root& root) {
        root_ = root;
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root_.hkey, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &created, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(created);
        made_ = true;
    }

    // The data goes in byte for byte, its size being the string's.
    void write(const std::string& subKey, const char* valueName, DWORD type,
               const std::string& data) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root_.hkey, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &created, nullptr),
                  ERROR_SUCCESS);
        const LONG set =
            RegSetValueExA(created, valueName, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size()));
        RegCloseKey(created);
        ASSERT_EQ(set, ERROR_SUCCESS);
    }

    void TearDown() override {
        if (made_) {
            EXPECT_EQ(RegDeleteTreeA(root_.hkey, key_.c_str()), ERROR_SUCCESS);
        }
    }

    const std::string key_ = "Software\\LURRIN test " + std::to_string(GetCurrentProcessId());
    Root root_{};
    bool made_ = false;
    std::unique_ptr<Registry> registry_ = makeMachineRegistry();
    std::u16string KeyVal = u"left by the caller";
};

struct StoredCase {
    const char* name;
    DWORD type;
    std::optional<std::string> data;  // none: no value is written
    bool result;
    std::u16string keyVal;
    friend void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.name; }
};

class GetKeyValueStored : public TestKey,
                          public testing::WithParamInterface<std::tuple<Root, StoredCase>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(make(std::get<Root>(GetParam())));
        // A variable of the test's own, so that the expanded text is known beforehand.
        ASSERT_TRUE(SetEnvironmentVariableA("LURRIN_TEST_TOOLS", "C:\\Tools"));
    }
};

TEST_P(GetKeyValueStored, GivesTheValueAsText) {
    const StoredCase& row = std::get<StoredCase>(GetParam());
    if (row.data) {
        ASSERT_NO_FATAL_FAILURE(write(key_, "V", row.type, *row.data));
    }
    EXPECT_EQ(GetKeyValue(*registry_, root_.handle, u16(key_), u"V", KeyVal), row.result);
    EXPECT_EQ(KeyVal, row.keyVal);
}

const std::string kFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
const std::u16string kFolderText = u"C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";

std::string withNul(const std::string& text) {
    return text + '\0';
}

const StoredCase kStored[] = {
    {"StringWithItsNul", REG_SZ, withNul(kFolder), true, kFolderText},
    {"StringWithoutItsNul", REG_SZ, kFolder, true, kFolderText},
    {"EmptyString", REG_SZ, withNul(""), true, u""},
    // Wine then leaves the buffer as it was, without a terminating NUL.
    {"ZeroBytes", REG_SZ, "", true, u""},
    {"OnlyOneNulDropped", REG_SZ, std::string("a\0\0", 3), true, std::u16string(u"a\0", 2)},
    {"Exactly1024Bytes", REG_SZ, withNul(std::string(1023, 'p')), true, std::u16string(1023, u'p')},
    {"1025BytesAreTooLong", REG_SZ, withNul(std::string(1024, 'p')), false, u""},
    {"ExpandableStringExpanded", REG_EXPAND_SZ,
     withNul("%LURRIN_TEST_TOOLS%\\msinfo32.exe %LURRIN_NOT_SET%"), true,
     u"C:\\Tools\\msinfo32.exe %LURRIN_NOT_SET%"},
    {"DoubleWordInDecimal", REG_DWORD, "\x04\x03\x02\x01", true, u"16909060"},
    {"LargestDoubleWord", REG_DWORD, "\xFF\xFF\xFF\xFF", true, u"4294967295"},
    {"BinaryRefused", REG_BINARY, "\x01\x02\x03", false, u""},
    {"MultiStringRefused", REG_MULTI_SZ, std::string("a\0b\0\0", 5), false, u""},
    {"QuadWordRefused", REG_QWORD, std::string("\x2A\0\0\0\0\0\0\0", 8), false, u""},
    {"MissingValue", REG_SZ, std::nullopt, false, u""},
};

// Each row under each root, named as both.
struct RootAndRowName {
    std::string operator()(const testing::TestParamInfo<std::tuple<Root, StoredCase>>& row) const {
        return std::string(std::get<Root>(row.param).name) + "_" +
               std::get<StoredCase>(row.param).name;
    }
};

INSTANTIATE_TEST_SUITE_P(Values, GetKeyValueStored,
                         testing::Combine(testing::ValuesIn(kRoots), testing::ValuesIn(kStored)),
                         RootAndRowName());

class GetKeyValueUnder : public TestKey, public testing::WithParamInterface<Root> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(make(GetParam())); }
};

TEST_P(GetKeyValueUnder, AMissingKeyIsFalseAndEmpty) {
    EXPECT_FALSE(GetKeyValue(*registry_, root_.handle, u16(key_ + "\\Nothing"), u"V", KeyVal));
    EXPECT_EQ(KeyVal, u"");
}

TEST_P(GetKeyValueUnder, NamesAndDataAreInTheAnsiCodePage) {
    // The bytes below are code page 1252's, that of English and Western European Windows,
    // in which scripts/wine-run.sh runs the tests.
    ASSERT_EQ(GetACP(), 1252u);
    ASSERT_NO_FATAL_FAILURE(
        write(key_ + "\\Caf\xE9", "Ordner f\xFCr", REG_SZ, withNul("C:\\Programme\\Caf\xE9 \x80")));
    EXPECT_TRUE(GetKeyValue(*registry_, root_.handle, u16(key_) + u"\\Caf\u00e9",
                            u"Ordner f\u00fcr", KeyVal));
    EXPECT_EQ(KeyVal, u"C:\\Programme\\Caf\u00e9 \u20ac");
}

INSTANTIATE_TEST_SUITE_P(Roots, GetKeyValueUnder, testing::ValuesIn(kRoots), CaseName());

}  // namespace
}  // namespace lurrin::platform
