/*
 * Builds a small folder tree for each test and asks PosixFileFinder about paths in it. A normal
 * file is answered with its bare name in UTF-16; a folder, a dot file, a missing path and an empty
 * one are answered with an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "case_name.h"
#include "platform/linux/file_finder_posix.h"
#include "platform/text_encoding.h"
#include "support/test_folder.h"

namespace lurrin::platform {
namespace {

namespace fs = std::filesystem;

struct FindCase {
    const char* name;
    const char* path;  // below the test's folder
    std::u16string found;
    friend void PrintTo(const FindCase& row, std::ostream* out) { *out << row.name; }
};

class FindNormalFile : public testing::TestWithParam<FindCase> {
protected:
    void SetUp() override {
        fs::create_directories(folder / "sub");
        fs::create_directories(folder / "sp ace");
        std::ofstream(folder / "msinfo32") << "x";
        std::ofstream(folder / ".hidden") << "x";
        std::ofstream(folder / "sp ace" / "caf\xC3\xA9") << "x";
    }
    // Must stay declared before folder, whose initializer calls own.path().
    testing_support::TestFolder own{"find"};
    const fs::path folder = own.path();
};

TEST_P(FindNormalFile, FindsOnlyANormalFile) {
    // An empty row stays empty, since joining it to the folder would name the folder and repeat
    // the Folder row.
    const std::string path =
        std::string(GetParam().path).empty() ? std::string() : (folder / GetParam().path).string();
    EXPECT_EQ(PosixFileFinder().findNormalFile(fromAnsiCodePage(path)), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNormalFile,
    testing::Values(FindCase{"NormalFile", "msinfo32", u"msinfo32"}, FindCase{"Folder", "sub", u""},
                    FindCase{"DotFile", ".hidden", u""}, FindCase{"Missing", "nothing", u""},
                    FindCase{"MissingFolder", "none/msinfo32", u""},
                    FindCase{"NonAsciiNameInAFolderWithASpace", "sp ace/caf\xC3\xA9", u"caf\u00e9"},
                    FindCase{"EmptyPath", "", u""}),
    CaseName());

TEST_F(FindNormalFile, RefusesAPathWithANulRatherThanCutItShort) {
    using namespace std::string_literals;
    const std::u16string file = fromAnsiCodePage((folder / "msinfo32").string());
    EXPECT_EQ(PosixFileFinder().findNormalFile(file), u"msinfo32");
    // The s suffix keeps the NUL and the text after it; cut at the NUL, this path would find
    // msinfo32.
    EXPECT_EQ(PosixFileFinder().findNormalFile(file + u"\0/other"s), u"");
}

}  // namespace
}  // namespace lurrin::platform
