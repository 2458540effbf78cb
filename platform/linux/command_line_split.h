#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurrin::platform {

// Splits a command line as Windows does: the program is the first token, which may be quoted
// and ends at the closing quote or the first blank; the arguments follow the C runtime's
// rules for quotes and backslashes. Nothing else is special: no shell ever sees the text.
std::vector<std::u16string> splitWindowsCommandLine(std::u16string_view commandLine);

}  // namespace lurrin::platform
