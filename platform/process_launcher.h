#pragma once

#include <stdexcept>
#include <string_view>

namespace lurrin::platform {

// Raised when a command line cannot be started: empty, naming no program, or not runnable.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the command line's program in a normal, activated window and returns at once,
    // without a shell and without waiting. Throws LaunchError when it cannot start it.
    virtual void launch(std::u16string_view commandLine) = 0;
};

}  // namespace lurrin::platform
