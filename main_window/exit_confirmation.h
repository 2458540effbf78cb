#pragma once

#include <string_view>

#include "window_kit/message_box_style.h"

namespace lurrin {

inline constexpr std::u16string_view kExitPrompt =
    u"Please Let Me Know Your Comments On The Software\r\n\r\nAre You Sure You Want To Quit?";
inline constexpr std::u16string_view kExitTitle = u"Brisvel";
// Yes and No, No the default, no icon: a stray Enter must not end the program.
inline constexpr int kExitButtonStyle = 4 + 256;
inline constexpr MessageButton kExitConfirmed = MessageButton::Yes;

}  // namespace lurrin
