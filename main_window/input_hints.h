#pragma once

#include <string_view>

namespace lurrin {

// What the first status-bar panel says while an input box has the focus, and after.
inline constexpr std::u16string_view kTitleHint = u"Enter A Title For Your Web Page";
inline constexpr std::u16string_view kDescriptionHint = u"Enter A Description For Your Web Page";
inline constexpr std::u16string_view kKeywordsHint = u"Enter Search Keywords For Your Web Page";
inline constexpr std::u16string_view kNoInputFocused = u"Ready";

}  // namespace lurrin
