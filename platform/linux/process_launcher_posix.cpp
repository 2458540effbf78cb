#include "platform/linux/process_launcher_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/command_line_split.h"
#include "platform/text_encoding.h"

namespace lurrin::platform {

namespace {

// 0 when the path is a file this user may run, else why not.
int whyNotExecutable(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EACCES;
    return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Resolved before forking, since a child of a threaded program may only call async-signal-safe
// functions until it execs.
std::string resolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        const std::string candidate = folder + "/" + program;
        if (whyNotExecutable(candidate) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

[[noreturn]] void failLaunch(const std::string& what, int error) {
    throw LaunchError(what + ": " + std::strerror(error));
}

// Runs the program file, its name as written being the first argument as usual.
void start(const std::string& program, const std::string& name,
           const std::vector<std::u16string>& argumentsAfter) {
    std::vector<std::string> arguments{name};
    for (const std::u16string& argument : argumentsAfter) {
        arguments.push_back(toAnsiCodePage(argument));
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The program's standard streams, as a Windows program without a console has none: ours
    // are no business of it, and a pipe it filled would block our own next line on stderr.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) failLaunch("/dev/null", errno);
    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        close(nothing);
        failLaunch("pipe", error);
    }
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(nothing);
        close(report[0]);
        close(report[1]);
        failLaunch("fork", error);
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
            // An ignored signal stays ignored across exec; the program gets the usual default.
            signal(SIGPIPE, SIG_DFL);
            execv(program.c_str(), argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(nothing);
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failLaunch(program, ECHILD);
    if (got == static_cast<ssize_t>(sizeof execError)) failLaunch(program, execError);
}

}  // namespace

void PosixProcessLauncher::launch(std::u16string_view commandLine) {
    const std::vector<CommandLineReading> readings = readingsOfCommandLine(commandLine);
    if (readings.empty() || readings.front().program.empty()) {
        throw LaunchError("empty command line");
    }
    // The first reading that names a program this user may run, as CreateProcess takes the
    // first that names a program file.
    std::string failure;
    for (const CommandLineReading& reading : readings) {
        const std::string name = toAnsiCodePage(reading.program);
        const std::string program = resolveProgram(name);
        const int error = program.empty() ? ENOENT : whyNotExecutable(program);
        if (error == 0) return start(program, name, reading.arguments);
        failure = (program.empty() ? name : program) + ": " + std::strerror(error);
    }
    if (readings.size() > 1) failure += ", and no part of it up to a blank names a program";
    throw LaunchError(failure);
}

}  // namespace lurrin::platform
