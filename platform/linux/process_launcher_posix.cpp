#include "platform/linux/process_launcher_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

void PosixProcessLauncher::launch(std::u16string_view commandLine) {
    const std::vector<std::u16string> tokens = splitWindowsCommandLine(commandLine);
    if (tokens.empty() || tokens.front().empty()) throw LaunchError("empty command line");

    std::vector<std::string> arguments;
    for (const std::u16string& token : tokens) arguments.push_back(toAnsiCodePage(token));
    const std::string program = resolveProgram(arguments.front());
    if (program.empty()) failLaunch(arguments.front(), ENOENT);
    if (const int error = whyNotExecutable(program); error != 0) failLaunch(program, error);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) failLaunch("pipe", errno);
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        failLaunch("fork", error);
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(program.c_str(), argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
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

}  // namespace lurrin::platform
