#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurrin::platform {

// Splits a command line as Windows does: the program is the first token, which may be quoted
// and ends at the closing quote or the first blank; the arguments follow the C runtime's
// rules for quotes and backslashes. Nothing else is special: no shell ever sees the text.
std::vector<std::u16string> splitWindowsCommandLine(std::u16string_view commandLine);

struct CommandLineReading {
    std::u16string program;
    std::vector<std::u16string> arguments;
    friend bool operator==(const CommandLineReading&, const CommandLineReading&) = default;
};

// The ways CreateProcess reads a program out of a command line, in the order it tries them.
// A quoted program, or one with no blank after it, is read one way. An unquoted one may end
// at any blank: the text up to each blank in turn, shortest first, then the whole line, the
// rest being the arguments; the first that names a program is run.
std::vector<CommandLineReading> readingsOfCommandLine(std::u16string_view commandLine);

}  // namespace lurrin::platform
