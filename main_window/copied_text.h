#pragma once

#include <string>
#include <string_view>

namespace lurrin {

// The output box keeps its lines as paragraph (U+2029) and line (U+2028) separators; the
// clipboard gets Windows line breaks, as the composed text has them.
std::u16string withCrLfLineBreaks(std::u16string_view boxText);

}  // namespace lurrin
