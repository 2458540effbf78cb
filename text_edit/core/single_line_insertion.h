#pragma once

#include <cstddef>
#include <string_view>

namespace lurrin {

// How much of a text put into a single-line box the box takes, in UTF-16 code units: what
// comes before the first line break (CR or LF; the Unicode line and paragraph separators are
// text), as a Windows single-line edit box keeps the first line of a paste; and of that at most
// `room` units, never half of a surrogate pair.
std::size_t singleLineInsertionLength(std::u16string_view text, std::size_t room);

}  // namespace lurrin
