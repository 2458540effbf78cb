/*
 * Runs StartSysInfo against a fake registry, launcher, file lookup and message display, and checks
 * what it reads, launches and says. A PATH value of string type is launched as it stands, and its
 * failure is final. Without such a value the folder in MSINFO gets the program name appended, is
 * looked up as a normal file and is then launched in quotes. Where nothing could be started, one
 * message appears and one line on standard error gives the reason. The fakes must be filled before
 * the call, and their records are read after it.
 */
#include "about/start_sys_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/fake_registry.h"
#include "support/fake_services.h"

namespace lurrin {
namespace {

using namespace platform;
using namespace std::string_literals;
using testing::ElementsAre;
using testing_support::borrowed;
using testing_support::FakeFiles;
using testing_support::FakeLauncher;
using testing_support::FakeMessages;
using testing_support::FakeRegistry;
using testing_support::StoredValue;
using testing_support::stringValue;

// The fake registry is indexed by the path without its root; the expected reasons further down put
// HKEY_LOCAL_MACHINE in front.
const std::string kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

struct BranchCase {
    const char* name;
    // An absent value leaves its whole key out of the fake registry, so the value is not even
    // queried: NoFirstKeyLaunchesFromTheFolder expects MSINFO as the only read.
    std::optional<StoredValue> path;    // the first value, "PATH"
    std::optional<StoredValue> folder;  // the second value, "MSINFO"
    // Command lines as the launcher receives them, so entries for the folder route include the
    // quotes, while normalFiles holds the same path without them.
    std::vector<std::u16string> runnable;
    std::vector<std::u16string> normalFiles;
    std::vector<std::string> reads;  // the value names queried, in order
    // Failed attempts are listed too: FirstValueNamesNoProgram expects C:\gone.exe here and the
    // message as well.
    std::vector<std::u16string> launched;
    std::vector<std::u16string> lookedUp;
    bool message;
    std::string said;  // the reason on standard error, after "lurrin: System Information: "
    friend void PrintTo(const BranchCase& row, std::ostream* out) { *out << row.name; }
};

class StartSysInfoBranches : public testing::TestWithParam<BranchCase> {};

TEST_P(StartSysInfoBranches, LaunchOrSayItIsUnavailable) {
    const BranchCase& row = GetParam();
    FakeRegistry registry;
    if (row.path) registry.keys[kPathKey]["PATH"] = *row.path;
    if (row.folder) registry.keys[kFolderKey]["MSINFO"] = *row.folder;
    FakeLauncher launcher;
    launcher.runnable = {row.runnable.begin(), row.runnable.end()};
    FakeFiles files;
    files.normalFiles = {row.normalFiles.begin(), row.normalFiles.end()};
    FakeMessages messages;

    // Capturing starts right before the call and ends right after it, so that the text compared
    // below comes from StartSysInfo alone.
    testing::internal::CaptureStderr();
    StartSysInfo({borrowed(registry), borrowed(launcher), borrowed(files), u"\\MSINFO32.EXE"},
                 messages);
    const std::string stderrText = testing::internal::GetCapturedStderr();

    std::vector<std::string> reads;
    for (const std::string& call : registry.calls) {
        // Takes the value name out of a logged query. "query " is 6 characters long, so for a call
        // beginning "query MSINFO " the next space is at 12 and 12 - 6 = 6 characters are kept.
        // This works only for names without spaces. Calls that begin otherwise are passed over.
        if (call.rfind("query ", 0) == 0) reads.push_back(call.substr(6, call.find(' ', 6) - 6));
    }
    EXPECT_EQ(reads, row.reads);
    EXPECT_EQ(launcher.launched, row.launched);
    EXPECT_EQ(files.lookedUp, row.lookedUp);
    // This has to be an ASSERT: with an empty list, the checks below would index an element that
    // does not exist.
    ASSERT_EQ(messages.shown.size(), row.message ? 1u : 0u);
    if (row.message) {
        EXPECT_EQ(messages.shown[0].prompt, u"System Information Is Unavailable At This Time");
        EXPECT_EQ(messages.shown[0].style, 0);
        EXPECT_EQ(messages.shown[0].title, u"");
    }
    // Whenever the message shows, one line says why; a launch says nothing.
    EXPECT_EQ(stderrText, row.message ? "lurrin: System Information: " + row.said + "\n" : "");
    // Holds for each row, whether it ends in a launch or in the message: no key may stay open.
    EXPECT_EQ(registry.openKeys(), 0u);
}

const std::string kFolderValue =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location, value MSINFO";
// Built from kFolderValue and so has to stand after it, since globals of one file are initialised
// in the order of their definitions.
const std::string kNeither =
    "neither HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO, value PATH, nor " +
    kFolderValue + ", can be read as text";

// Has spaces and an argument but no quotes: a PATH value is passed on unchanged, unlike the path
// built from the folder.
const std::u16string kInstalled = u"C:\\Program Files\\Common Files\\msinfo32.exe /x";

// The rows for an empty folder and for one of another type make \MSINFO32.EXE present and
// runnable, so that joining an empty folder to the name would launch it and fail the row. The NUL
// row needs the s suffix, because a plain literal would be cut at the first NUL. In the line break
// row the lookup gets the raw CR and LF, while the reason shows them as \x0d\x0a and so stays on
// one line.
INSTANTIATE_TEST_SUITE_P(
    Branches, StartSysInfoBranches,
    testing::Values(
        BranchCase{"FirstValueLaunchedWhole",
                   stringValue("C:\\Program Files\\Common "
                               "Files\\msinfo32.exe /x"),
                   stringValue("C:\\Tools"),
                   {kInstalled},
                   {},
                   {"PATH"},
                   {kInstalled},
                   {},
                   false,
                   ""},
        BranchCase{"EmptyFirstValueFailsWithoutTheSecond",
                   stringValue(""),
                   stringValue("C:\\Tools"),
                   {},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   {"PATH"},
                   {u""},
                   {},
                   true,
                   "cannot start"},
        BranchCase{"FirstValueNamesNoProgram",
                   stringValue("C:\\gone.exe"),
                   stringValue("C:\\Tools"),
                   {},
                   {},
                   {"PATH"},
                   {u"C:\\gone.exe"},
                   {},
                   true,
                   "cannot start"},
        BranchCase{"FirstValueOfAnotherTypeFallsBackToTheFolder",
                   stringValue("C:\\x.exe", kRegMultiSz),
                   stringValue("C:\\Tools"),
                   {u"\"C:\\Tools\\MSINFO32.EXE\""},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   {"PATH", "MSINFO"},
                   {u"\"C:\\Tools\\MSINFO32.EXE\""},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   false,
                   ""},
        BranchCase{"NoFirstKeyLaunchesFromTheFolder",
                   std::nullopt,
                   stringValue("C:\\Program Files\\Tools"),
                   {u"\"C:\\Program Files\\Tools\\MSINFO32.EXE\""},
                   {u"C:\\Program Files\\Tools\\MSINFO32.EXE"},
                   {"MSINFO"},
                   {u"\"C:\\Program Files\\Tools\\MSINFO32.EXE\""},
                   {u"C:\\Program Files\\Tools\\MSINFO32.EXE"},
                   false,
                   ""},
        BranchCase{"FolderWithoutTheProgram",
                   std::nullopt,
                   stringValue("C:\\Tools"),
                   {},
                   {},
                   {"MSINFO"},
                   {},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   true,
                   "C:\\Tools\\MSINFO32.EXE: not found as a normal file, in the folder of " +
                       kFolderValue},
        BranchCase{"FolderValueOfAnotherTypeIsNotTheRootFolder",
                   std::nullopt,
                   StoredValue{kRegBinary, {1}},
                   {u"\"\\MSINFO32.EXE\""},
                   {u"\\MSINFO32.EXE"},
                   {"MSINFO"},
                   {},
                   {},
                   true,
                   kNeither},
        BranchCase{"EmptyFolderIsNotTheRootFolder",
                   std::nullopt,
                   stringValue(""),
                   {u"\"\\MSINFO32.EXE\""},
                   {u"\\MSINFO32.EXE"},
                   {"MSINFO"},
                   {},
                   {},
                   true,
                   kFolderValue + ", is empty, so it names no folder"},
        BranchCase{"FoundButNotRunnable",
                   std::nullopt,
                   stringValue("C:\\Tools"),
                   {},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   {"MSINFO"},
                   {u"\"C:\\Tools\\MSINFO32.EXE\""},
                   {u"C:\\Tools\\MSINFO32.EXE"},
                   true,
                   "cannot start"},
        BranchCase{"FolderWithANul",
                   std::nullopt,
                   stringValue("C:\\Tools\0x\0"s),
                   {u"\"C:\\Tools\0x\\MSINFO32.EXE\""s},
                   {u"C:\\Tools\0x\\MSINFO32.EXE"s},
                   {"MSINFO"},
                   {},
                   {},
                   true,
                   kFolderValue + ", holds a NUL character, so it names no folder"},
        BranchCase{"FolderWithALineBreakSaysItOnOneLine",
                   std::nullopt,
                   stringValue("C:\\A\r\nB"),
                   {},
                   {},
                   {"MSINFO"},
                   {},
                   {u"C:\\A\r\nB\\MSINFO32.EXE"},
                   true,
                   "C:\\A\\x0d\\x0aB\\MSINFO32.EXE: not found as a normal file, in the folder of " +
                       kFolderValue},
        BranchCase{"ZeroByteFolderValue",
                   std::nullopt,
                   StoredValue{kRegSz, {}},
                   {},
                   {},
                   {"MSINFO"},
                   {},
                   {},
                   true,
                   kFolderValue + ", is empty, so it names no folder"},
        BranchCase{
            "BothKeysMissing", std::nullopt, std::nullopt, {}, {}, {}, {}, {}, true, kNeither}),
    CaseName());

// The fakes System Information is started with, and the start itself.
class StartSysInfoFakes : public testing::Test {
protected:
    void start() {
        StartSysInfo({borrowed(registry), borrowed(launcher), borrowed(files), u"\\MSINFO32.EXE"},
                     messages);
    }
    // GoogleTest builds a new fixture for each test, so no record passes from one test to the
    // next. Within a test the records add up over several calls of start().
    FakeRegistry registry;
    FakeLauncher launcher;
    FakeFiles files;
    FakeMessages messages;
};

TEST_F(StartSysInfoFakes, SaysWhyALaunchFailedOnOneLineBesideTheMessage) {
    registry.keys[kPathKey]["PATH"] = stringValue("C:\\gone.exe");
    // Nothing is listed as runnable, so the launch fails, and this text has to follow the prefix
    // unchanged.
    launcher.failure = "C:\\gone.exe: No such file or directory";
    testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: System Information: C:\\gone.exe: No such file or directory\n");
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(StartSysInfoFakes, AReasonQuotingTheRegistryReachesTheTerminalEscaped) {
    registry.keys[kPathKey]["PATH"] = stringValue("C:\\\x1b[2J\x1b]0;title\x07.exe");
    // Holds the terminal sequences that clear the screen and set the window title. Printed raw,
    // they would act on the terminal, so ESC has to come out as the four characters \x1b and BEL
    // as \x07. The path's own backslash is not doubled.
    launcher.failure = "C:\\\x1b[2J\x1b]0;title\x07.exe: No such file or directory";
    testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: System Information: C:\\\\x1b[2J\\x1b]0;title\\x07.exe: No such file or "
              "directory\n");
}

TEST_F(StartSysInfoFakes, AnErrorInTheRegistryIsSaidAndTheKeyClosed) {
    registry.keys[kPathKey]["PATH"] = stringValue("C:\\msinfo32.exe");
    // Makes the query throw once the key is open. The exception must not leave StartSysInfo: its
    // text becomes the reason, the message still shows, and the key has to be closed on the way
    // out.
    registry.queryThrows = true;
    testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lurrin: System Information: the text cannot be converted\n");
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(registry.openKeys(), 0u);
}

TEST_F(StartSysInfoFakes, ARefusedOpenReportsUnavailableEvenWhenInstalled) {
    registry.keys[kPathKey]["PATH"] = stringValue("C:\\msinfo32.exe");
    // The value is present and the launcher would accept it, so the empty launch list below can
    // only come from the refused open.
    registry.openResult = kErrorAccessDenied;
    launcher.runnable = {u"C:\\msinfo32.exe"};
    start();
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(messages.shown.size(), 1u);

    // Nothing survives the call: asked again, it answers again.
    start();
    // The fake keeps the message of the first call, so 2 means one for each call.
    EXPECT_EQ(messages.shown.size(), 2u);
}

}  // namespace
}  // namespace lurrin
