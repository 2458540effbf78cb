#pragma once

#include <string>
#include <string_view>

namespace lurrin {

// The output box gives its lines joined by LF; the clipboard gets Windows line breaks, as the
// composed text has them.
std::u16string withCrLfLineBreaks(std::u16string_view boxText);

}  // namespace lurrin
