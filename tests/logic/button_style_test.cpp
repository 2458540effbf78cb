/*
 * Checks how decodeMessageBoxStyle splits a numeric message box style into its buttons, default
 * button, icon and Escape button. Each table row gives a style and the four expected parts, and
 * one parameterized test compares them all.
 */
#include "window_kit/message_box_style.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace lurrin {
namespace {

using B = MessageButton;

struct StyleCase {
    const char* name;
    int style;
    std::vector<MessageButton> buttons;
    MessageButton defaultButton;
    MessageIcon icon;
    // Empty where Escape answers nothing, as with Yes/No and Abort/Retry/Ignore; a lone Ok takes
    // Escape itself.
    std::optional<MessageButton> escape;
    friend void PrintTo(const StyleCase& row, std::ostream* out) { *out << row.name; }
};

class MessageBoxStyles : public testing::TestWithParam<StyleCase> {};

TEST_P(MessageBoxStyles, DecodeLikeWindows) {
    const MessageBoxStyle decoded = decodeMessageBoxStyle(GetParam().style);
    EXPECT_EQ(decoded.buttons, GetParam().buttons);
    EXPECT_EQ(decoded.defaultButton, GetParam().defaultButton);
    EXPECT_EQ(decoded.icon, GetParam().icon);
    EXPECT_EQ(decoded.escapeButton, GetParam().escape);
}

// The styles are sums of independent parts. 260 is 4 + 256: 4 gives Yes and No, 256 makes the
// second button the default, hence No. In 5 + 768 + 16, 768 asks for the fourth button, but 5
// gives just two, so Retry is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxStyles,
    testing::Values(
        StyleCase{"OkAlone", 0, {B::Ok}, B::Ok, MessageIcon::None, B::Ok},
        StyleCase{"YesNoWithNoAsDefault", 260, {B::Yes, B::No}, B::No, MessageIcon::None, {}},
        StyleCase{"YesNoCancelQuestion",
                  3 + 32,
                  {B::Yes, B::No, B::Cancel},
                  B::Yes,
                  MessageIcon::Question,
                  B::Cancel},
        StyleCase{"ThirdDefault",
                  2 + 512,
                  {B::Abort, B::Retry, B::Ignore},
                  B::Ignore,
                  MessageIcon::None,
                  {}},
        StyleCase{"OkCancel", 1, {B::Ok, B::Cancel}, B::Ok, MessageIcon::None, B::Cancel},
        StyleCase{"DefaultPastTheButtonsFallsBackToFirst",
                  5 + 768 + 16,
                  {B::Retry, B::Cancel},
                  B::Retry,
                  MessageIcon::Critical,
                  B::Cancel}),
    CaseName());

}  // namespace
}  // namespace lurrin
