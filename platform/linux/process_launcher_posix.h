#pragma once

#include "platform/process_launcher.h"

namespace lurrin::platform {

// Starts the program detached from this process (in a session of its own, so that it
// outlives the program and leaves no zombie), directly with exec: no shell.
class PosixProcessLauncher : public ProcessLauncher {
public:
    void launch(std::u16string_view commandLine) override;
};

}  // namespace lurrin::platform
