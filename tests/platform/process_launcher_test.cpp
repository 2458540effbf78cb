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

#include "platform/linux/command_line_split.h"
#include "platform/linux/process_launcher_posix.h"
#include "platform/services.h"
#include "support/case_name.h"
#include "support/test_folder.h"

namespace lurrin::platform {

// GoogleTest finds this by argument-dependent lookup, which ignores the unnamed namespace below;
// moved there, failures would lose their readable text.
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

// A backslash escapes only in front of a quote: a\"b gives a"b, and in "a\\" the pair becomes one
// backslash while the quote still closes. Blanks alone give no token, but "" gives an empty one.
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
    // Order counts, as whole vectors are compared: the shortest program comes first.
    std::vector<CommandLineReading> readings;
    friend void PrintTo(const ReadingsCase& row, std::ostream* out) { *out << row.name; }
};

class CommandLineReadings : public testing::TestWithParam<ReadingsCase> {};

TEST_P(CommandLineReadings, EndAnUnquotedProgramAtEachBlankInTurn) {
    EXPECT_EQ(readingsOfCommandLine(GetParam().commandLine), GetParam().readings);
}

// A cut may fall inside a later quoted argument: the program then ends in "a, and the rest, b", is
// split by itself into b. A run of blanks is one cut, and blanks at the end make none, so the last
// row has two readings.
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

// Polls until `condition` holds; false if it still does not by a deadline that only a program
// that never does it reaches, however loaded the machine.
template <class Condition>
bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class PosixLaunch : public testing::Test {
protected:
    // The launch does not wait, so the recording appears a moment later.
    static std::string waitForFile(const fs::path& file) {
        waitFor([&] { return fs::exists(file); });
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
    // The recording has been read by now, so the program has run; had a shell seen the line,
    // $(touch ...) would have left this file.
    EXPECT_FALSE(fs::exists(folder / "pwned"));
}

// As CreateProcess runs an unquoted path: the shortest part up to a blank that names a
// program, the rest being its arguments.
TEST_F(PosixLaunch, RunsAnUnquotedPathWithBlanksFromItsShortestProgram) {
    const std::string script = std::string(LURRIN_TEST_FIXTURES) + "/record_arguments.sh";
    fs::create_directories(folder / "my build" / "bin");
    // The copy keeps the execute permission. Its path has two blanks, so the parts ending in "my"
    // and in "record" have to fail before the real program is reached.
    fs::copy_file(script, folder / "my build" / "bin" / "record arguments");
    const fs::path out = folder / "arguments";
    launcher.launch(u16((folder / "my build" / "bin" / "record arguments").string() + " " +
                        out.string() + " one \"two three\""));
    EXPECT_EQ(waitForFile(out), "one\ntwo three\n");

    // A program that a shorter part names comes first.
    fs::copy_file(script, folder / "my");
    const fs::path first = folder / "first";
    // With folder/my now a program, the first cut already succeeds and build/x becomes a plain
    // argument.
    launcher.launch(u16((folder / "my").string() + " " + first.string() + " build/x"));
    EXPECT_EQ(waitForFile(first), "build/x\n");
}

TEST_F(PosixLaunch, SaysWhyWhenNoPartOfAnUnquotedPathIsAProgram) {
    // EXPECT_THROW would check only the type; here the message matters, and it quotes the whole
    // command line, -x included.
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
    // The name touch has no slash, so it must be looked up on PATH; the file it creates is the
    // proof that it ran.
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

// PosixLaunch already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PosixLaunchFailure : public PosixLaunch, public testing::WithParamInterface<FailureCase> {};

TEST_P(PosixLaunchFailure, RaisesTheError) {
    std::ofstream(folder / "not-executable") << "#!/bin/sh\n";
    // Replaces the whole permission set, which leaves no execute bit for anyone. The file is made
    // for each row, though only NotExecutable names it.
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

// A process's state letter and its parent, from /proc; false when there is no such process.
bool stateOf(pid_t pid, char& state, pid_t& parent) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    long ppid = 0;
    if (!(rest >> state >> ppid)) return false;
    parent = static_cast<pid_t>(ppid);
    return true;
}

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        if (stateOf(static_cast<pid_t>(std::stol(name)), state, parent) && state == 'Z' &&
            parent == getpid()) {
            ++zombies;
        }
    }
    return zombies;
}

// Whether `pid` has ended: gone, or a zombie waiting for its parent to take its status.
bool hasEnded(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return !stateOf(pid, state, parent) || state == 'Z';
}

// Whether `pid`, the parent the launched program saw, no longer stands between this process and
// the program: it has ended, or it was no child of ours (the program had already been handed to
// the system's reaper when it looked).
bool noLongerBetween(pid_t pid) {
    char state = 0;
    pid_t parent = 0;
    return !stateOf(pid, state, parent) || state == 'Z' || parent != getpid();
}

class PosixLaunchChildren : public PosixLaunch {};

// Each program records its own id and its parent's, and the test waits until the ones that
// end have: a process left unreaped is a zombie by then, however slowly it got there.
TEST_F(PosixLaunchChildren, AProgramThatFailsAtOnceOrHangsLeavesNoZombie) {
    const std::string script = std::string(LURRIN_TEST_FIXTURES) + "/record_pids.sh";
    struct Program {
        const char* name;
        const char* commandLine;
        bool ends;
    };
    // The hanging one is short all the same, although it no longer holds this test's output open.
    for (const Program program :
         {Program{"fails", "false", true}, Program{"hangs", "sleep 2", false}}) {
        const fs::path pids = folder / program.name;
        ASSERT_NO_THROW(launcher.launch(
            u16("\"" + script + "\" \"" + pids.string() + "\" " + program.commandLine)));
        std::istringstream recorded(waitForFile(pids));
        pid_t launched = 0;
        pid_t parent = 0;
        ASSERT_TRUE(recorded >> launched >> parent) << program.name << ": nothing recorded";
        EXPECT_TRUE(waitFor([&] { return noLongerBetween(parent); }))
            << program.name << ": the launched program's parent " << parent << " never ended";
        if (program.ends) {
            EXPECT_TRUE(waitFor([&] { return hasEnded(launched); }))
                << program.name << ": the program " << launched << " never ended";
        }
    }
    EXPECT_EQ(zombieChildren(), 0);
}

}  // namespace
}  // namespace lurrin::platform
