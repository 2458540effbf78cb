#pragma once

#include <string>
#include <string_view>

namespace lurrin::platform {

// The system's ANSI code page: the code page of the -A functions on Windows, UTF-8 elsewhere.
// Characters the code page cannot hold become '?', as Windows converts them.
std::string toAnsiCodePage(std::u16string_view text);
std::u16string fromAnsiCodePage(std::string_view bytes);

// Replaces each %NAME% with the environment variable's value; unknown names stay as written.
std::u16string expandEnvironmentStrings(std::u16string_view text);

}  // namespace lurrin::platform
