/*
 * Splits a style number into three fields of four bits each and looks up what they stand for: the
 * buttons, the icon and the position of the default button. Codes without an entry fall back to a
 * lone OK button or to no icon, so the button list is never empty.
 */
#include "window_kit/message_box_style.h"

#include <algorithm>

namespace lurrin {

namespace {

std::vector<MessageButton> buttonSet(int code) {
    using B = MessageButton;
    switch (code) {
        case 1:
            return {B::Ok, B::Cancel};
        case 2:
            return {B::Abort, B::Retry, B::Ignore};
        case 3:
            return {B::Yes, B::No, B::Cancel};
        case 4:
            return {B::Yes, B::No};
        case 5:
            return {B::Retry, B::Cancel};
        default:
            return {B::Ok};
    }
}

MessageIcon icon(int code) {
    switch (code) {
        case 16:
            return MessageIcon::Critical;
        case 32:
            return MessageIcon::Question;
        case 48:
            return MessageIcon::Exclamation;
        case 64:
            return MessageIcon::Information;
        default:
            return MessageIcon::None;
    }
}

}  // namespace

MessageBoxStyle decodeMessageBoxStyle(int style) {
    MessageBoxStyle decoded{buttonSet(style & 0xF), MessageButton::Ok, icon(style & 0xF0), {}};
    // Style 292 is 256 + 32 + 4: Yes and No, the question icon, and index 1, which makes No the
    // default. An index past the last button selects the first.
    const auto defaultIndex = static_cast<std::size_t>((style & 0xF00) >> 8);
    decoded.defaultButton = defaultIndex < decoded.buttons.size() ? decoded.buttons[defaultIndex]
                                                                  : decoded.buttons.front();
    for (MessageButton escape : {MessageButton::Cancel, MessageButton::Ok}) {
        if (std::ranges::find(decoded.buttons, escape) != decoded.buttons.end()) {
            decoded.escapeButton = escape;
            break;
        }
    }
    return decoded;
}

}  // namespace lurrin
