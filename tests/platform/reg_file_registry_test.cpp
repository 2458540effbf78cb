/*
 * Checks a registry that answers the Windows calls for opening, querying and closing keys out of a
 * .reg file. An open has the file looked at and, when needed, read, then gives a handle; values
 * are read through that handle until it is closed. Faults in the file come out on stderr, so many
 * tests capture stderr around the open, where the reading happens. The first tests share one
 * fixture file, while the later ones write, change, replace or remove a file in a folder of their
 * own to see when it is read again. The last groups put folders, links, FIFOs and devices where
 * the file should be.
 */
#include "platform/linux/reg_file_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "platform/linux/reg_file_parser.h"
#include "support/test_folder.h"

namespace lurrin::platform {
namespace {

// LURRIN_TEST_FIXTURES is a macro that has to come from the build. This constant must stay above
// kMsinfoFile, which is built from it: within one source file such objects are initialized in the
// order they stand.
const std::string kFixtures = LURRIN_TEST_FIXTURES;
const std::string kMsinfoFile = kFixtures + "/msinfo.reg";
constexpr const char* kLurrinKey = "SOFTWARE\\Lurrin Test";
constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

// Takes the place of the file system's answer on write rights, so that the results do not hang on
// who runs the tests; root, for one, may write to nearly everything.
bool neverWritable(const std::string&) {
    return false;
}

// An EXPECT and not an ASSERT, since an ASSERT can only stand in a function that returns void.
// After a failed open the test therefore goes on with whatever is in the key, 0 if the call left
// it alone.
KeyHandle openOrFail(Registry& registry, const char* subKey, KeyHandle root = kHKeyLocalMachine) {
    KeyHandle key = 0;
    EXPECT_EQ(registry.RegOpenKeyExA(root, subKey, 0, kKeyRead, &key), kErrorSuccess) << subKey;
    return key;
}

// The value's bytes read through a buffer of 4096 bytes, or the status when that failed.
struct Read {
    Status status;
    // Keeps the 0xFFFF that readValue puts in when the call gives no type.
    std::uint32_t type;
    std::string bytes;
};

Read readValue(Registry& registry, KeyHandle key, const char* name) {
    Read read{0, 0xFFFF, {}};
    std::vector<std::uint8_t> buffer(4096);
    // Goes in as the room in the buffer and comes back as the size of the value, so it has to be
    // set afresh before each query.
    auto size = static_cast<std::uint32_t>(buffer.size());
    read.status = registry.RegQueryValueExA(key, name, nullptr, &read.type, buffer.data(), &size);
    // Taken by length and not as a C string, so the closing NUL and the zero bytes inside a number
    // stay in the result. On any other status the bytes stay empty.
    if (read.status == kErrorSuccess) read.bytes.assign(buffer.begin(), buffer.begin() + size);
    return read;
}

class RegFileRegistryTest : public testing::Test {
protected:
    // Made anew for each test, so handles opened in one test mean nothing in the next.
    RegFileRegistry registry{kMsinfoFile, neverWritable};
};

TEST_F(RegFileRegistryTest, GivesTheSystemInformationValuesWithTheirNul) {
    using namespace std::string_literals;
    const KeyHandle path = openOrFail(registry, kMsinfoKey);
    const Read read = readValue(registry, path, "PATH");
    EXPECT_EQ(read.status, kErrorSuccess);
    EXPECT_EQ(read.type, kRegSz);
    // The s suffix makes the written \0 part of the expected string. Compared as a plain C string,
    // the text would end before it and a missing NUL would not be told from a present one.
    EXPECT_EQ(read.bytes,
              "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe\0"s);

    const KeyHandle location = openOrFail(registry, "SOFTWARE\\Microsoft\\Shared Tools Location");
    EXPECT_EQ(readValue(registry, location, "MSINFO").bytes,
              "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\0"s);
    // Both keys are open at the same time here, so their handles must differ.
    EXPECT_NE(path, location);
    EXPECT_EQ(registry.RegCloseKey(path), kErrorSuccess);
    EXPECT_EQ(registry.RegCloseKey(location), kErrorSuccess);
}

TEST_F(RegFileRegistryTest, MatchesKeysAndValueNamesIgnoringCase) {
    using namespace std::string_literals;
    const KeyHandle key = openOrFail(registry, "software\\MICROSOFT\\shared tools\\msInfo");
    // "Path" finds the value asked for as "PATH" in the test above, while "Paths" must not match
    // it: case is ignored, length is not.
    EXPECT_EQ(readValue(registry, key, "Path").status, kErrorSuccess);
    EXPECT_EQ(readValue(registry, key, "Paths").status, kErrorFileNotFound);

    const KeyHandle lurrin = openOrFail(registry, kLurrinKey);
    // A DWORD comes as four bytes with the lowest first: 2A 00 00 00 is 0x2A, or 42. The s suffix
    // keeps the three zero bytes in the expected string.
    EXPECT_EQ(readValue(registry, lurrin, "count").bytes, "\x2A\0\0\0"s);
    EXPECT_EQ(readValue(registry, lurrin, "COUNT").type, kRegDword);
    // A null name and an empty one both ask for the key's default value.
    EXPECT_EQ(readValue(registry, lurrin, nullptr).bytes, "the default\0"s);
    EXPECT_EQ(readValue(registry, lurrin, "").bytes, "the default\0"s);
}

TEST_F(RegFileRegistryTest, OpensTheParentsOfTheKeysInTheFile) {
    // As after an import, which creates them; they hold no values of their own.
    const KeyHandle key = openOrFail(registry, "SOFTWARE\\Microsoft");
    EXPECT_EQ(readValue(registry, key, "PATH").status, kErrorFileNotFound);
    openOrFail(registry, "SOFTWARE");
    openOrFail(registry, "Software", kHKeyCurrentUser);
}

TEST_F(RegFileRegistryTest, KeepsTheRootsApart) {
    using namespace std::string_literals;
    // The same subkey exists below both roots. "Count" is found below the machine root in the test
    // above, so its absence here shows that a lookup does not fall through from one root to the
    // other.
    const KeyHandle user = openOrFail(registry, "Software\\Lurrin Test", kHKeyCurrentUser);
    EXPECT_EQ(readValue(registry, user, "Where").bytes, "the user's\0"s);
    EXPECT_EQ(readValue(registry, user, "Count").status, kErrorFileNotFound);
}

// One row for an open that must fail. GoogleTest finds PrintTo through the type of its argument
// and prints the row's name; without it a failure would show the raw bytes of the struct.
struct OpenCase {
    const char* name;
    KeyHandle root;
    const char* subKey;
    Status status;
    friend void PrintTo(const OpenCase& row, std::ostream* out) { *out << row.name; }
};

// The first base brings the registry, which already has its fixture file, and the second brings
// GetParam(). WithParamInterface is needed because RegFileRegistryTest already derives from
// testing::Test.
class RegFileRegistryOpens : public RegFileRegistryTest,
                             public testing::WithParamInterface<OpenCase> {};

TEST_P(RegFileRegistryOpens, FailWithTheWindowsCodeAndANullHandle) {
    // Starts at something other than 0, so that the 0 expected afterwards shows the failed call
    // cleared the handle itself.
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(GetParam().root, GetParam().subKey, 0, kKeyRead, &key),
              GetParam().status);
    EXPECT_EQ(key, 0u);
}

// Two kinds of failure are told apart. A root that is not served gives kErrorInvalidHandle even
// though the subkey exists below another root; a served root without such a subkey gives
// kErrorFileNotFound. The last row shows that the root's name is not stripped from the front of a
// subkey: "HKEY_LOCAL_MACHINE" is then looked up as an ordinary key below the root, and there is
// none.
INSTANTIATE_TEST_SUITE_P(
    Keys, RegFileRegistryOpens,
    testing::Values(
        OpenCase{"ClassesRoot", 0x80000000, kMsinfoKey, kErrorInvalidHandle},
        OpenCase{"NullRoot", 0, kMsinfoKey, kErrorInvalidHandle},
        OpenCase{"MissingKey", kHKeyLocalMachine, "SOFTWARE\\Nothing", kErrorFileNotFound},
        OpenCase{"SubKeyOfAKey", kHKeyLocalMachine,
                 "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\More", kErrorFileNotFound},
        OpenCase{"MachineKeyUnderTheUser", kHKeyCurrentUser, kMsinfoKey, kErrorFileNotFound},
        OpenCase{"WholePathAsSubKey", kHKeyLocalMachine,
                 "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
                 kErrorFileNotFound}),
    CaseName());

struct AccessCase {
    const char* name;
    // The rights asked for, a mask of bits.
    std::uint32_t samDesired;
    // What the registry is told when it asks whether the file may be written.
    bool writable;
    Status status;
    friend void PrintTo(const AccessCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(RegFileRegistryAccess, RefusesWriteRightsUnlessTheFileIsWritable) {
    std::vector<std::string> asked;
    // The lambda stands in for the check of write rights and notes each path it is asked about. It
    // holds asked by reference, so asked is declared first and outlives the registry.
    RegFileRegistry registry(kMsinfoFile, [&](const std::string& path) {
        asked.push_back(path);
        return GetParam().writable;
    });
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, GetParam().samDesired, &key),
              GetParam().status);
    // A handle is given exactly when the open succeeds, so a refusal must clear the 12345 as well.
    EXPECT_EQ(key != 0, GetParam().status == kErrorSuccess);
    // Passes when nothing was asked too: the test does not demand a question, only that a question
    // is about the registry's own file.
    for (const std::string& path : asked) EXPECT_EQ(path, kMsinfoFile);
}

// One right to write is enough for a refusal: kKeyRead | kKeySetValue is denied, though kKeyRead
// alone is granted for the same file. The rights in the first three rows are granted without the
// file being writable. In the last row the file counts as writable, and the open succeeds.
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

// The mask is the one refused as AllAccess above, and the file is not writable, so both errors
// would fit. The missing key has to win: a caller learns that it is absent and not that access is
// denied.
TEST(RegFileRegistryWriteRights, FindsTheKeyBeforeAskingAboutWriteRights) {
    RegFileRegistry registry(kMsinfoFile, neverWritable);
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, "SOFTWARE\\Nothing", 0, 0xF003F, &key),
              kErrorFileNotFound);
}

TEST(RegFileRegistryWriteRights, CurrentUserMayWriteFollowsTheFileSystem) {
    const testing_support::TestFolder folder("writable");
    const std::filesystem::path file = folder.path() / "writable.reg";
    // The stream is a temporary and is closed at the end of the statement, so the file is there,
    // with its one byte, before the check looks at it.
    std::ofstream(file) << "x";
    EXPECT_TRUE(currentUserMayWrite(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(currentUserMayWrite(file.string()));  // nothing there to write
}

struct BufferCase {
    const char* name;
    const char* valueName;
    // The room the call is told about; the real buffer is one byte longer.
    std::uint32_t bufferSize;
    Status status;
    // What the size must be after the call: the bytes copied on success, or the bytes needed on
    // kErrorMoreData.
    std::uint32_t sizeAfter;
    friend void PrintTo(const BufferCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryBuffers : public RegFileRegistryTest,
                               public testing::WithParamInterface<BufferCase> {};

TEST_P(RegFileRegistryBuffers, CopyOnlyWhatFitsWhole) {
    const KeyHandle key = openOrFail(registry, kLurrinKey);
    const BufferCase& row = GetParam();
    // The extra byte also gives the row with room for 0 bytes a real buffer. An empty vector may
    // have a null data(), and a null buffer asks for the size alone, which succeeds instead of
    // giving kErrorMoreData.
    std::vector<std::uint8_t> buffer(row.bufferSize + 1, '#');  // one guard byte past the end
    std::uint32_t size = row.bufferSize;
    std::uint32_t type = 0xFFFF;
    EXPECT_EQ(registry.RegQueryValueExA(key, row.valueName, nullptr, &type, buffer.data(), &size),
              row.status);
    EXPECT_EQ(size, row.sizeAfter);
    EXPECT_NE(type, 0xFFFFu);  // given with the needed size too
    // Counts the bytes that are no longer '#', which works as long as the values hold no '#'
    // themselves. For "Needs1025" with room for 1024 the count must be 0: a value that does not
    // fit is not copied in part.
    const auto written = static_cast<std::size_t>(
        std::count_if(buffer.begin(), buffer.end(), [](std::uint8_t byte) { return byte != '#'; }));
    EXPECT_EQ(written, row.status == kErrorSuccess ? row.sizeAfter : 0u);
    // Still the filler, so nothing was written past the size that was given.
    EXPECT_EQ(buffer.back(), '#');
    if (row.status == kErrorSuccess) {
        // The NUL is counted in the size: a value of 1024 bytes ends with it at index 1023.
        EXPECT_EQ(buffer[row.sizeAfter - 1], 0);
    }
}

// The rows stand on both sides of the limit. A value of 1025 bytes with room for 1024 gives
// kErrorMoreData and the size 1025; with one byte more it fits. When there is room to spare, as
// with 1024 bytes into 2000, the size comes down to what was copied.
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
    // With no buffer the size that goes in does not count. The 7 is far too small for the value,
    // yet the call succeeds and replaces it with 1025.
    std::uint32_t size = 7;
    std::uint32_t type = 0;
    EXPECT_EQ(registry.RegQueryValueExA(key, "Needs1025", nullptr, &type, nullptr, &size),
              kErrorSuccess);
    EXPECT_EQ(size, 1025u);
    EXPECT_EQ(type, kRegSz);
    // With all the outputs null the call only says whether the value exists, so each pointer has
    // to be checked before it is written through.
    EXPECT_EQ(registry.RegQueryValueExA(key, "Count", nullptr, nullptr, nullptr, nullptr),
              kErrorSuccess);
}

// The 99 and the 8 are there to be found again. A caller may set its own defaults before the query
// and rely on them when the value is missing.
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
    // A closed handle stays invalid for reading as well as for a second close.
    EXPECT_EQ(readValue(registry, key, "Count").status, kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(key), kErrorInvalidHandle);
    // Closing one handle leaves the other handle on the same key usable.
    EXPECT_EQ(readValue(registry, again, "Count").status, kErrorSuccess);

    // A number far above the handles given out here, so it belongs to no open key.
    EXPECT_EQ(readValue(registry, again + 1000, "Count").status, kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(again + 1000), kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(0), kErrorInvalidHandle);
    EXPECT_EQ(registry.RegCloseKey(again), kErrorSuccess);
}

// The file is UTF-16, little end first, but callers get UTF-8, so a character may take more bytes
// than it had: the euro sign, the two bytes AC 20 in the file, is expected as the three bytes E2
// 82 AC.
TEST(RegFileRegistryFiles, ReadsUtf16LeAsUtf8) {
    using namespace std::string_literals;
    RegFileRegistry registry(kFixtures + "/msinfo_utf16le.reg", neverWritable);
    const KeyHandle key = openOrFail(registry, kMsinfoKey);
    EXPECT_EQ(readValue(registry, key, "Path").bytes,
              "C:\\Programme\\Gemeinsame Dateien\\Microsoft Shared\\MSInfo\\msinfo32.exe\0"s);
    // The literals are cut in pieces because a \x escape takes every hex digit that follows.
    // Written together, "\x9F" and "e" would be read as the one escape \x9Fe; the same goes for
    // the "c" and the "d" below.
    EXPECT_EQ(readValue(registry, key,
                        "Gr\xC3\xB6\xC3\x9F"
                        "e")
                  .bytes,
              "\xC3\x9Cn\xC3\xAF"
              "c\xC3\xB8"
              "d\xC3\xA9 \xE2\x82\xAC\0"s);
}

// A folder of the test's own, removed at its end.
class RegFileRegistryFolder : public testing::Test {
protected:
    // Written over in place: the file keeps its inode and only its content, size and times change.
    // Binary mode keeps the bytes exactly as given.
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string withPath(const std::string& path) {
        return "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\" +
               std::string(kMsinfoKey) + "]\r\n\"PATH\"=\"" + path + "\"\r\n";
    }
    // The PATH value as the registry reads it now, or "(none)".
    static std::string path(Registry& registry) {
        // Each call opens the key anew, and an open is when the registry looks at its file, so a
        // test uses this helper to trigger a look as much as to get the value.
        KeyHandle key = 0;
        if (registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, kKeyRead, &key) !=
            kErrorSuccess) {
            return "(none)";
        }
        const Read read = readValue(registry, key, "PATH");
        registry.RegCloseKey(key);
        // Drops the closing NUL: the nine bytes of "/bin/one" with its NUL become eight. A value
        // that was read must therefore hold at least one byte.
        return read.status == kErrorSuccess ? read.bytes.substr(0, read.bytes.size() - 1)
                                            : "(none)";
    }
    // Sets the access time and the modification time to a whole second. A failing ASSERT ends only
    // this helper; the test goes on, marked as failed.
    static void setModified(const std::string& path, std::time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // The order of these three matters: folder is taken from own, and file from folder. When the
    // test ends, own goes last and takes the folder with it.
    testing_support::TestFolder own{"registry"};
    const std::filesystem::path folder = own.path();
    const std::string file = (folder / "machine.reg").string();
};

TEST_F(RegFileRegistryFolder, ReadsTheFileWhenAKeyIsOpenedAndNotBefore) {
    // The broken line is there to give a read away: had the constructor read the file, its
    // complaint would be on stderr below.
    write(file, withPath("C:\\\\one.exe") + "broken line\r\n");
    testing::internal::CaptureStderr();
    RegFileRegistry registry(file, neverWritable);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // What the file says when the key is opened, not when the registry was made.
    write(file, withPath("C:\\\\two.exe") + "\r\nbroken line\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(path(registry), "C:\\two.exe");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: " + file +
                  ": line 5: expected [key], \"name\"=value, @=value or a ; comment; the line is "
                  "skipped\n");
}

TEST_F(RegFileRegistryFolder, ReadsTheFileAgainOnlyWhenItIsAnotherOrModified) {
    RegFileRegistry registry(file, neverWritable);
    // There is no file yet. That answer must not be kept, since the file written next has to be
    // found.
    EXPECT_EQ(path(registry), "(none)");
    write(file, withPath("/bin/one"));
    setModified(file, 1'000'000);
    EXPECT_EQ(path(registry), "/bin/one");

    // Changed in place with the same size and the modification time put back, as touch -r and
    // cp -p leave it: the change time, which no one can set, tells.
    write(file, withPath("/bin/two"));
    setModified(file, 1'000'000);
    EXPECT_EQ(path(registry), "/bin/two");
    // Only the time is new here, so whether or not the file is read again the value must stay the
    // same.
    setModified(file, 1'000'001);
    EXPECT_EQ(path(registry), "/bin/two");

    // Another file in its place, with the same size and time.
    const std::string other = (folder / "other.reg").string();
    write(other, withPath("/bin/new"));
    // "/bin/new" is as long as "/bin/two", and the time is made the same too, so neither size nor
    // modification time gives the change away. The file moved into place does bring another inode.
    setModified(other, 1'000'001);
    std::filesystem::rename(other, file);
    EXPECT_EQ(path(registry), "/bin/new");

    // Without a file the keys go away, even though the registry had read some from this path
    // before.
    std::filesystem::remove(file);
    EXPECT_EQ(path(registry), "(none)");
}

// What this process has read from files so far, in bytes.
std::uint64_t bytesRead() {
    // Holds lines of a name with a colon and a number, which the loop takes in pairs. rchar counts
    // the bytes that read calls returned, also those served from the page cache, so a second read
    // of the file would show even though it needs no disk.
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t count = 0;
    while (io >> field >> count) {
        if (field == "rchar:") return count;
    }
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

TEST_F(RegFileRegistryFolder, ReadsAFileThatStaysAsItWasOnlyOnce) {
    std::string bytes = withPath("/bin/one");
    // A comment of 1 MiB makes a second read stand out from the little that reading /proc/self/io
    // itself adds. Half the file is a bit more than 524,288 bytes; one more full read would add
    // over 1,048,576.
    bytes += ";" + std::string(1 << 20, 'x') + "\r\n";
    write(file, bytes);
    RegFileRegistry registry(file, neverWritable);
    EXPECT_EQ(path(registry), "/bin/one");
    const std::uint64_t before = bytesRead();
    EXPECT_EQ(path(registry), "/bin/one");
    EXPECT_LT(bytesRead() - before, bytes.size() / 2);
}

TEST_F(RegFileRegistryFolder, AnOpenKeyKeepsTheFileItWasOpenedOn) {
    write(file, withPath("/bin/one"));
    RegFileRegistry registry(file, neverWritable);
    const KeyHandle before = openOrFail(registry, kMsinfoKey);
    // The two line ends at the close change the size as well, so the change does not rest on the
    // time stamps, which can come out equal for two writes in quick succession.
    write(file, withPath("/bin/two") + "\r\n\r\n");
    EXPECT_EQ(path(registry), "/bin/two");
    // The handle goes on reading the content it was opened on, even after another open has read
    // the new file. The length 9 is the eight characters and the NUL, which the constructor would
    // otherwise stop at.
    EXPECT_EQ(readValue(registry, before, "PATH").bytes, std::string("/bin/one\0", 9));
    EXPECT_EQ(registry.RegCloseKey(before), kErrorSuccess);
}

TEST_F(RegFileRegistryFolder, SaysWhatIsWrongOnceForAsLongAsItStaysSo) {
    const std::string broken = withPath("/bin/one") + "bad\r\n";
    write(file, broken);
    RegFileRegistry registry(file, neverWritable);
    testing::internal::CaptureStderr();
    path(registry);
    path(registry);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: " + file +
                  ": line 4: expected [key], \"name\"=value, @=value or a ; comment; the line is "
                  "skipped\n");

    testing::internal::CaptureStderr();
    // A good version is read in between, which ends the silence about the fault. The broken text
    // then comes back with one line end more and must be reported again.
    write(file, withPath("/bin/one"));
    path(registry);
    write(file, broken + "\r\n");
    path(registry);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("lurrin: " + file));
}

TEST_F(RegFileRegistryFolder, NamesTheFirstFaultsAndCountsTheRest) {
    std::string bytes = withPath("/bin/one");
    for (int i = 0; i < 7; ++i) bytes += "bad\r\n";
    write(file, bytes);
    RegFileRegistry registry(file, neverWritable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path(registry), "/bin/one");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
    EXPECT_THAT(said, testing::HasSubstr(": line 8: expected [key]"));
    EXPECT_THAT(said, testing::EndsWith("lurrin: " + file + ": 2 more faults, not shown\n"));
}

TEST_F(RegFileRegistryFolder, RefusesAFileOver1GiBWithoutReadingIt) {
    write(file, withPath("/bin/one"));
    // One byte over the limit. The start of the file still holds a good key, so the "(none)" below
    // shows that nothing was taken from it, not even the part that could be read.
    std::filesystem::resize_file(file, kMaxRegFileSize + 1);  // sparse: no disk taken
    RegFileRegistry registry(file, neverWritable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path(registry), "(none)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: " + file + ": the file is larger than 1 GiB; nothing in it is read\n");
}

TEST_F(RegFileRegistryFolder, AsksTheLocatorAtEachOpenAndSaysItsNote) {
    write(file, withPath("/bin/one"));
    const std::string second = (folder / "second.reg").string();
    write(second, withPath("/bin/two"));
    std::string where = file;
    RegFileRegistry registry(
        [&] {
            // Takes where by reference: changing the variable moves a registry that already exists
            // to another file at its next open. The note has neither the "lurrin: " in front nor
            // the line end; the registry adds both.
            return RegFileLocation{where, "a note about " + where};
        },
        neverWritable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path(registry), "/bin/one");
    where = second;
    EXPECT_EQ(path(registry), "/bin/two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: a note about " + file + "\nlurrin: a note about " + second + "\n");
}

struct BesideCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // what is at machine.reg
    // Whether the file next to the program is the one chosen, and not the fallback path.
    bool beside;
    // Empty when nothing is to be said.
    std::string note;  // after the path of machine.reg
    friend void PrintTo(const BesideCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileBesideTheProgram : public RegFileRegistryFolder,
                                public testing::WithParamInterface<BesideCase> {};

TEST_P(RegFileBesideTheProgram, IsReadWhenItIsAFileAndSaidSoWhenItIsNot) {
    GetParam().make(file);
    // The fallback path is only handed back, so the test does not need a file there.
    const RegFileLocation location = besideTheProgramOr(folder.string(), "/etc/lurrin/x.reg");
    EXPECT_EQ(location.path, GetParam().beside ? file : "/etc/lurrin/x.reg");
    EXPECT_EQ(location.note, GetParam().note.empty() ? "" : file + GetParam().note);
}

// A link counts as what it leads to. Nothing at the path, or a link to nothing, is an ordinary
// case and passes without a note; anything that is there but cannot serve as a file gets a note
// that names the fallback, so that a user can see why the file is not the one read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegFileBesideTheProgram,
    testing::Values(
        BesideCase{"File", [](const auto& at) { std::ofstream(at) << "x"; }, true, ""},
        BesideCase{"LinkToAFile",
                   [](const auto& at) {
                       std::ofstream(at.parent_path() / "real.reg") << "x";
                       // A relative target is looked up from the folder of the link, where
                       // real.reg was just written.
                       std::filesystem::create_symlink("real.reg", at);
                   },
                   true, ""},
        BesideCase{"Nothing", [](const auto&) {}, false, ""},
        BesideCase{"Folder", [](const auto& at) { std::filesystem::create_directory(at); }, false,
                   ": a folder, so the registry file read is /etc/lurrin/x.reg"},
        BesideCase{"Fifo", [](const auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, false,
                   ": not a file, so the registry file read is /etc/lurrin/x.reg"},
        BesideCase{"SymlinkLoop",
                   [](const auto& at) { std::filesystem::create_symlink(at.filename(), at); },
                   false,
                   ": Too many levels of symbolic links, so the registry file read is "
                   "/etc/lurrin/x.reg"},
        BesideCase{"LinkToNothing",
                   [](const auto& at) { std::filesystem::create_symlink("gone.reg", at); }, false,
                   ""}),
    CaseName());

// A path that gives no keys. An empty reason means that nothing may be said at all.
struct UnreadableCase {
    const char* name;
    std::string path;
    std::string reason;  // the start of it; the system's own words follow
    friend void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(RegFileRegistryUnreadable, HasNoKeysAndSaysWhyOnOneLine) {
    RegFileRegistry registry(GetParam().path, neverWritable);
    testing::internal::CaptureStderr();
    KeyHandle key = 12345;
    EXPECT_EQ(registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, kKeyRead, &key),
              kErrorFileNotFound);
    const std::string said = testing::internal::GetCapturedStderr();
    // A missing file is a normal state and stays silent, but the open must still answer
    // kErrorFileNotFound, as it does for the files that bring a complaint.
    if (GetParam().reason.empty()) {
        EXPECT_EQ(said, "");
        return;
    }
    EXPECT_THAT(said, testing::StartsWith("lurrin: " + GetParam().path + ": " + GetParam().reason));
    EXPECT_THAT(said, testing::EndsWith("\n"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// "PathThroughAFile" treats a regular file as a folder. Nothing exists at that path either, but
// the system refuses it for another reason than a missing file, so it is reported and not passed
// over.
INSTANTIATE_TEST_SUITE_P(
    Files, RegFileRegistryUnreadable,
    testing::Values(UnreadableCase{"Missing", kFixtures + "/missing.reg", ""},
                    UnreadableCase{"Folder", kFixtures, "a folder, not a file"},
                    UnreadableCase{"PathThroughAFile", kMsinfoFile + "/x.reg",
                                   "cannot open the file: "},
                    UnreadableCase{"Utf16BigEndian", kFixtures + "/bad_bom_utf16be.reg",
                                   "line 1: UTF-16 big-endian (byte order mark FE FF) is not "
                                   "read"}),
    CaseName());

// A FIFO or a device in the file's place, made in the test's folder.
struct NotAFileCase {
    const char* name;
    // The bits for the kind of file; the permissions are added when the node is made.
    mode_t mode;
    std::string reason;
    friend void PrintTo(const NotAFileCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileRegistryNotAFile : public RegFileRegistryFolder,
                                public testing::WithParamInterface<NotAFileCase> {};

// Looks the key up on a thread of its own while this one watches the FIFO: a lookup that
// opened it and waits for a writer is seen as a reader, and freed by a writer so that the test
// ends in a failure rather than a hang.
TEST_P(RegFileRegistryNotAFile, IsRefusedAtOnceWithOneLine) {
    // A character device as /dev/zero is (1, 5), endless zeros, private to this folder.
    if (mknod(file.c_str(), GetParam().mode | 0666, makedev(1, 5)) != 0) {
        // A FIFO can be made by any user, but a device needs privileges, so without them that row
        // is skipped and does not fail.
        GTEST_SKIP() << "mknod: " << std::strerror(errno) << " (the test needs root)";
    }
    RegFileRegistry registry(file, neverWritable);
    testing::internal::CaptureStderr();
    // Atomic because the loop below reads it while the lookup runs. The status is a plain variable
    // and may be read only after the join.
    std::atomic<bool> done = false;
    Status status = kErrorSuccess;
    std::thread lookup([&] {
        KeyHandle key = 0;
        status = registry.RegOpenKeyExA(kHKeyLocalMachine, kMsinfoKey, 0, kKeyRead, &key);
        done = true;
    });
    bool waited = false;
    while (!done) {
        // For a device there is nothing to open from this side; the loop only waits until the
        // lookup is done.
        if (!S_ISFIFO(GetParam().mode)) {
            std::this_thread::yield();
            continue;
        }
        // Without blocking, opening a FIFO for writing fails as long as nobody has it open for
        // reading. Success therefore means that the lookup has opened it, and closing the writer
        // again gives that reader its end of file.
        const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            waited = true;
            close(writer);
        }
        std::this_thread::yield();
    }
    lookup.join();
    // Fetched after the join, when the lookup can write no more.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(waited) << "the lookup opened the FIFO and waited for a writer";
    EXPECT_EQ(status, kErrorFileNotFound);
    EXPECT_EQ(said, "lurrin: " + file + ": " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegFileRegistryNotAFile,
                         testing::Values(NotAFileCase{"Fifo", S_IFIFO, "a FIFO, not a file"},
                                         NotAFileCase{"CharacterDevice", S_IFCHR,
                                                      "a device, not a file"}),
                         CaseName());

TEST_F(RegFileRegistryFolder, WritesTheFilesControlCharactersEscaped) {
    // The root key's name carries escape and bell characters, which a terminal would act on. The
    // message must show them as the text \x1b and \x07, so the expected string below has doubled
    // backslashes.
    write(file, "Windows Registry Editor Version 5.00\r\n[HKEY_\x1b[2J\x1b]0;owned\x07]\r\n");
    RegFileRegistry registry(file, neverWritable);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path(registry), "(none)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: " + file +
                  ": line 2: unknown root key \"HKEY_\\x1b[2J\\x1b]0;owned\\x07\"; the key and the "
                  "values below it are skipped\n");
}

TEST(RegFileRegistryFiles, KeepsTheGoodLinesOfAMalformedFile) {
    RegFileRegistry registry(kFixtures + "/malformed.reg", neverWritable);
    // Has to start before the key is opened, since that is when the file is read and its faults
    // are reported.
    testing::internal::CaptureStderr();
    const KeyHandle key = openOrFail(registry, kMsinfoKey);
    // The length is given because of the NUL: the path has 23 characters, and the NUL makes it 24.
    EXPECT_EQ(readValue(registry, key, "PATH").bytes,
              std::string("C:\\Windows\\msinfo32.exe\0", 24));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: " + kFixtures +
                  "/malformed.reg: line 5: expected [key], \"name\"=value, @=value or a ; "
                  "comment; the line is skipped\n");
}

}  // namespace
}  // namespace lurrin::platform
