#pragma once

#include <string>

namespace lurrin {

// "Version " and the application version, major.minor.revision.
std::u16string versionText();

// The line that tells where to find help and whom to write to.
std::u16string disclaimerText();

}  // namespace lurrin
