// The CreateProcessA launcher against the real thing, with Windows' own cmd.exe, and with
// programs and folders that are not there in a folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/services.h"
#include "support/case_name.h"

namespace lurrin::platform {
namespace {

std::u16string u16(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Polls until `condition` holds; false if it still does not by a deadline that only a program
// that never does it reaches, however loaded the machine.
template <class Condition>
bool waitFor(Condition condition) {
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!condition()) {
        if (GetTickCount64() > deadline) return false;
        Sleep(10);
    }
    return true;
}

class WindowsLaunch : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH + 1] = {};
        ASSERT_NE(GetTempPathA(MAX_PATH + 1, temp), 0u);
        folder_ = std::string(temp) + "lurrin-launch-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        // cmd.exe may still hold the marker a moment after making it.
        const bool removed = waitFor([&] {
            if (!marker_.empty()) DeleteFileA(marker_.c_str());
            return RemoveDirectoryA(folder_.c_str()) != 0;
        });
        EXPECT_TRUE(removed);
    }

    std::string folder_;
    std::string marker_;
    std::unique_ptr<ProcessLauncher> launcher_ = makeProcessLauncher();
};

TEST_F(WindowsLaunch, StartsCmd) {
    EXPECT_NO_THROW(launcher_->launch(u"cmd.exe /c exit"));
}

TEST_F(WindowsLaunch, RunsTheWholeCommandLine) {
    marker_ = folder_ + "\\started";
    EXPECT_NO_THROW(launcher_->launch(u16("cmd.exe /c type nul > \"" + marker_ + "\"")));
    // The launch does not wait, so the file appears a moment later.
    EXPECT_TRUE(
        waitFor([&] { return GetFileAttributesA(marker_.c_str()) != INVALID_FILE_ATTRIBUTES; }));
}

struct FailureCase {
    const char* name;
    std::string commandLine;  // {} stands for the test's folder
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class WindowsLaunchFailure : public WindowsLaunch,
                             public testing::WithParamInterface<FailureCase> {};

TEST_P(WindowsLaunchFailure, RaisesTheError) {
    std::string commandLine = GetParam().commandLine;
    if (const auto at = commandLine.find("{}"); at != std::string::npos) {
        commandLine.replace(at, 2, folder_);
    }
    EXPECT_THROW(launcher_->launch(u16(commandLine)), LaunchError);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsLaunchFailure,
                         testing::Values(FailureCase{"EmptyText", ""},
                                         FailureCase{"MissingProgram", "{}\\MSINFO32.EXE"},
                                         FailureCase{"MissingFolder", "{}\\none\\MSINFO32.EXE"},
                                         FailureCase{"AFolder", "{}"}),
                         CaseName());

}  // namespace
}  // namespace lurrin::platform
