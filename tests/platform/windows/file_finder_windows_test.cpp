// The FindFirstFileA finder against the real file system, in a folder of the test's own below
// Windows' temporary folder. Under Wine that folder is inside the Wine prefix, where Wine keeps
// the hidden and system attributes in the user.DOSATTRIB extended attribute of each file.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/services.h"
#include "support/case_name.h"

namespace lurrin::platform {
namespace {

enum class Entry { kFile, kFolder, kNothing };

struct FindCase {
    const char* name;
    Entry entry;
    std::wstring fileName;  // in the test's folder
    DWORD setAttributes;    // 0: left as made
    DWORD reported;         // what Windows then reports for it
    std::u16string found;
    friend void PrintTo(const FindCase& row, std::ostream* out) { *out << row.name; }
};

class WindowsFindNormalFile : public testing::TestWithParam<FindCase> {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1] = {};
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
        folder_ = std::wstring(temp) + L"lurrin-find-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        path_ = folder_ + L"\\" + GetParam().fileName;
        if (GetParam().entry == Entry::kFile) {
            const HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            CloseHandle(file);
        } else if (GetParam().entry == Entry::kFolder) {
            ASSERT_TRUE(CreateDirectoryW(path_.c_str(), nullptr));
        }
        if (GetParam().setAttributes != 0) {
            ASSERT_TRUE(SetFileAttributesW(path_.c_str(), GetParam().setAttributes));
        }
    }

    void TearDown() override {
        if (GetParam().entry == Entry::kFile) {
            // A read-only file cannot be deleted.
            SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
            EXPECT_TRUE(DeleteFileW(path_.c_str()));
        } else if (GetParam().entry == Entry::kFolder) {
            EXPECT_TRUE(RemoveDirectoryW(path_.c_str()));
        }
        EXPECT_TRUE(RemoveDirectoryW(folder_.c_str()));
    }

    std::wstring folder_;
    std::wstring path_;
};

TEST_P(WindowsFindNormalFile, FindsOnlyANormalFile) {
    // When the attributes set do not show, the folder's file system keeps no extended
    // attributes: the Wine prefix needs one that does (ext4, xfs, btrfs; tmpfs before Linux 6.6
    // does not).
    EXPECT_EQ(GetFileAttributesW(path_.c_str()), GetParam().reported);
    EXPECT_EQ(makeFileFinder()->findNormalFile(std::u16string(path_.begin(), path_.end())),
              GetParam().found);
}

constexpr DWORD kArchive = FILE_ATTRIBUTE_ARCHIVE;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsFindNormalFile,
    testing::Values(
        // A new file is reported as ARCHIVE, never as NORMAL.
        FindCase{"NormalFile", Entry::kFile, L"MSINFO32.EXE", 0, kArchive, u"MSINFO32.EXE"},
        FindCase{"ReadOnlyFile", Entry::kFile, L"msinfo32.exe", FILE_ATTRIBUTE_READONLY | kArchive,
                 FILE_ATTRIBUTE_READONLY | kArchive, u"msinfo32.exe"},
        FindCase{"NonAsciiName", Entry::kFile, L"Caf\u00e9.exe", 0, kArchive, u"Caf\u00e9.exe"},
        FindCase{"HiddenFile", Entry::kFile, L"msinfo32.exe", FILE_ATTRIBUTE_HIDDEN | kArchive,
                 FILE_ATTRIBUTE_HIDDEN | kArchive, u""},
        FindCase{"SystemFile", Entry::kFile, L"msinfo32.exe", FILE_ATTRIBUTE_SYSTEM | kArchive,
                 FILE_ATTRIBUTE_SYSTEM | kArchive, u""},
        // On Windows a leading dot is a character like any other, and such a file is found.
        // Wine reports every dot-file as hidden (its ShowDotFiles setting is off by default),
        // and the finder goes by the attributes alone.
        FindCase{"DotFile", Entry::kFile, L".msinfo32", 0, FILE_ATTRIBUTE_HIDDEN | kArchive, u""},
        FindCase{"Folder", Entry::kFolder, L"MSInfo", 0, FILE_ATTRIBUTE_DIRECTORY, u""},
        FindCase{"Missing", Entry::kNothing, L"msinfo32.exe", 0, INVALID_FILE_ATTRIBUTES, u""}),
    CaseName());

}  // namespace
}  // namespace lurrin::platform
