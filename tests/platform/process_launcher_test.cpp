#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "case_name.h"
#include "platform/linux/command_line_split.h"
#include "platform/linux/process_launcher_posix.h"
#include "platform/services.h"
#include "support/test_folder.h"

namespace lurrin::platform {

void PrintTo(const CommandLineReading& reading, std::ostream* out) {
    const auto text = [](const std::u16string& units) {
        return std::string(units.begin(), units.end());
    };
    *out << "program \"" << text(reading.program) << "\", arguments";
    for (const std::u16string& argument : reading.arguments) *out << " \"" << text(argument) << '"';
}

namespace {

namespace fs = std::filesystem;

struct SplitCase {
    const char* name;
    std::u16string commandLine;
    std::vector<std::u16string> tokens;
    friend void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }
};

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, FollowsTheWindowsRules) {
    EXPECT_EQ(splitWindowsCommandLine(GetParam().commandLine), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    testing::Values(
        SplitCase{"Empty", u"", {}}, SplitCase{"BlanksOnly", u"  \t ", {}},
        SplitCase{"ProgramAlone", u"/usr/bin/app", {u"/usr/bin/app"}},
        SplitCase{
            "QuotedProgramWithSpaces", u"\"/opt/My Tools/app\" -x", {u"/opt/My Tools/app", u"-x"}},
        SplitCase{"BackslashesInTheProgramAreLiteral",
                  u"C:\\Tools\\app.exe a",
                  {u"C:\\Tools\\app.exe", u"a"}},
        SplitCase{"QuotedArgument", u"app \"two words\" three", {u"app", u"two words", u"three"}},
        SplitCase{"EscapedQuote", u"app a\\\"b", {u"app", u"a\"b"}},
        SplitCase{"EvenBackslashesBeforeAQuote", u"app \"a\\\\\" b", {u"app", u"a\\", u"b"}},
        SplitCase{"DoubledQuoteInsideQuotes", u"app \"a\"\"b\"", {u"app", u"a\"b"}},
        SplitCase{"ShellCharactersArePlain",
                  u"app ;ls |cat $(id) `id` &&",
                  {u"app", u";ls", u"|cat", u"$(id)", u"`id`", u"&&"}},
        SplitCase{"EmptyQuotedArgument", u"app \"\" x", {u"app", u"", u"x"}}),
    CaseName());

struct ReadingsCase {
    const char* name;
    std::u16string commandLine;
    std::vector<CommandLineReading> readings;
    friend void PrintTo(const ReadingsCase& row, std::ostream* out) { *out << row.name; }
};

class CommandLineReadings : public testing::TestWithParam<ReadingsCase> {};

TEST_P(CommandLineReadings, EndAnUnquotedProgramAtEachBlankInTurn) {
    EXPECT_EQ(readingsOfCommandLine(GetParam().commandLine), GetParam().readings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineReadings,
    testing::Values(
        ReadingsCase{"Empty", u"  ", {}},
        ReadingsCase{"NoBlank", u" /opt/app ", {{u"/opt/app", {}}}},
        ReadingsCase{"Quoted", u"\"/my build/app\" -x", {{u"/my build/app", {u"-x"}}}},
        ReadingsCase{"QuotedWithoutArguments", u"\"/my build/app\"", {{u"/my build/app", {}}}},
        ReadingsCase{"ShortestFirstThenTheWholeLine",
                     u"/my build/app -x \"a b\"",
                     {{u"/my", {u"build/app", u"-x", u"a b"}},
                      {u"/my build/app", {u"-x", u"a b"}},
                      {u"/my build/app -x", {u"a b"}},
                      {u"/my build/app -x \"a", {u"b"}},
                      {u"/my build/app -x \"a b\"", {}}}},
        ReadingsCase{
            "RunsOfBlanksAndTabsEndItOnce", u"/a  \tb  ", {{u"/a", {u"b"}}, {u"/a  \tb", {}}}}),
    CaseName());

class PosixLaunch : public testing::Test {
protected:
    // The launch does not wait, so the recording appears a moment later.
    static std::string waitForFile(const fs::path& file) {
        for (int i = 0; i < 500 && !fs::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static std::u16string u16(const std::string& s) { return {s.begin(), s.end()}; }

    testing_support::TestFolder own{"launch"};
    const fs::path folder = own.path();
    PosixProcessLauncher launcher;
};

TEST_F(PosixLaunch, PassesShellCharactersAsPlainArgumentsWithoutAShell) {
    const fs::path out = folder / "arguments";
    const std::string script = std::string(LURRIN_TEST_FIXTURES) + "/record_arguments.sh";
    launcher.launch(u16("\"" + script + "\" \"" + out.string() + "\" a;b \"$(touch " +
                        (folder / "pwned").string() + ")\" | `id` \"two words\""));
    EXPECT_EQ(waitForFile(out),
              "a;b\n$(touch " + (folder / "pwned").string() + ")\n|\n`id`\ntwo words\n");
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

// As CreateProcess runs an unquoted path: the shortest part up to a blank that names a
// program, the rest being its arguments.
TEST_F(PosixLaunch, RunsAnUnquotedPathWithBlanksFromItsShortestProgram) {
    const std::string script = std::string(LURRIN_TEST_FIXTURES) + "/record_arguments.sh";
    fs::create_directories(folder / "my build" / "bin");
    fs::copy_file(script, folder / "my build" / "bin" / "record arguments");
    const fs::path out = folder / "arguments";
    launcher.launch(u16((folder / "my build" / "bin" / "record arguments").string() + " " +
                        out.string() + " one \"two three\""));
    EXPECT_EQ(waitForFile(out), "one\ntwo three\n");

    // A program that a shorter part names comes first.
    fs::copy_file(script, folder / "my");
    const fs::path first = folder / "first";
    launcher.launch(u16((folder / "my").string() + " " + first.string() + " build/x"));
    EXPECT_EQ(waitForFile(first), "build/x\n");
}

TEST_F(PosixLaunch, SaysWhyWhenNoPartOfAnUnquotedPathIsAProgram) {
    try {
        launcher.launch(u16((folder / "my build" / "app").string() + " -x"));
        ADD_FAILURE() << "launched";
    } catch (const LaunchError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (folder / "my build" / "app").string() +
                      " -x: No such file or directory, and no part of it up to a blank names a "
                      "program");
    }
}

TEST_F(PosixLaunch, FindsAProgramOnThePath) {
    const fs::path marker = folder / "touched";
    EXPECT_NO_THROW(launcher.launch(u16("touch \"" + marker.string() + "\"")));
    waitForFile(marker);
    EXPECT_TRUE(fs::exists(marker));
}

// As a Windows GUI program gets no console: the launched program's streams are none of ours,
// and it gets SIGPIPE as programs usually do although this process ignores it.
TEST_F(PosixLaunch, GivesTheProgramNoStreamsOfOursAndTheUsualSigpipe) {
    prepareThisProcess();
    const fs::path out = folder / "streams";
    const std::string script = std::string(LURRIN_TEST_FIXTURES) + "/record_streams.sh";
    launcher.launch(u16("\"" + script + "\" \"" + out.string() + "\""));
    EXPECT_EQ(waitForFile(out), "/dev/null\n/dev/null\n/dev/null\nSIGPIPE default\n");
}

// Standard error a pipe whose reader has gone, as when the terminal or the log reader that
// started the program is closed: the next line fails to be written, and the program goes on.
TEST(ThisProcess, OutlivesAWriteToStandardErrorWhoseReaderHasGone) {
    const pid_t child = fork();
    if (child == 0) {
        int pipe[2];
        if (::pipe(pipe) != 0 || dup2(pipe[1], STDERR_FILENO) < 0) _exit(2);
        close(pipe[0]);
        prepareThisProcess();
        const char line[] = "lurrin: a line nobody reads\n";
        const bool failed = write(STDERR_FILENO, line, sizeof line - 1) < 0 && errno == EPIPE;
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct FailureCase {
    const char* name;
    std::string commandLine;  // {} stands for the test's temporary folder
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class PosixLaunchFailure : public PosixLaunch, public testing::WithParamInterface<FailureCase> {};

TEST_P(PosixLaunchFailure, RaisesTheError) {
    std::ofstream(folder / "not-executable") << "#!/bin/sh\n";
    fs::permissions(folder / "not-executable", fs::perms::owner_read | fs::perms::owner_write);
    std::string commandLine = GetParam().commandLine;
    if (const auto at = commandLine.find("{}"); at != std::string::npos) {
        commandLine.replace(at, 2, folder.string());
    }
    EXPECT_THROW(launcher.launch(u16(commandLine)), LaunchError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosixLaunchFailure,
    testing::Values(FailureCase{"EmptyText", ""}, FailureCase{"OnlyBlanks", "   "},
                    FailureCase{"EmptyQuotedProgram", "\"\" x"},
                    FailureCase{"MissingProgram", "{}/missing"},
                    FailureCase{"MissingOnThePath", "lurrin-no-such-program-anywhere"},
                    FailureCase{"MissingFolder", "{}/no-folder/msinfo32"},
                    FailureCase{"AFolder", "{}"},
                    // Root may run what it may not read, but not what no one may run.
                    FailureCase{"NotExecutable", "{}/not-executable"}),
    CaseName());

}  // namespace
}  // namespace lurrin::platform

namespace lurrin::platform {
namespace {

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    int zombies = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        if (state == "Z" && parent == self) ++zombies;
    }
    return zombies;
}

TEST(PosixLaunchChildren, AProgramThatFailsAtOnceOrHangsLeavesNoZombie) {
    PosixProcessLauncher launcher;
    EXPECT_NO_THROW(launcher.launch(u"false"));
    // Short all the same, although the program no longer holds this test's output open.
    EXPECT_NO_THROW(launcher.launch(u"sleep 2"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(zombieChildren(), 0);
}

}  // namespace
}  // namespace lurrin::platform
