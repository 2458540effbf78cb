#pragma once

#include <optional>
#include <vector>

namespace lurrin {

// The message box is described by one number, as Windows does: the button set in the low
// bits, the icon in the next four and the default button from 256 on.
enum class MessageButton { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class MessageIcon {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64
};

struct MessageBoxStyle {
    std::vector<MessageButton> buttons;  // left to right
    MessageButton defaultButton;
    MessageIcon icon;
    // The button that Esc and the close box answer with: Cancel, or OK where there is no
    // Cancel. Without either (Yes and No; Abort, Retry and Ignore), Esc does nothing and the
    // box cannot be closed but by a button.
    std::optional<MessageButton> escapeButton;
};

MessageBoxStyle decodeMessageBoxStyle(int style);

}  // namespace lurrin
