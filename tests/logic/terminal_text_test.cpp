/*
 * Runs a table of strings through escapedForTerminal and compares the output byte for byte.
 * Printable ASCII and well-formed UTF-8 characters are expected back unchanged, while control
 * characters and bytes that form no valid UTF-8 are expected as \x and two lower-case hex digits
 * per byte, so U+009B, stored as C2 9B, becomes \xc2\x9b.
 */
#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace lurrin {
namespace {

using namespace std::string_literals;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
    friend void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }
};

class TerminalText : public testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalText, KeepsPrintableTextAndEscapesEveryControl) {
    EXPECT_EQ(escapedForTerminal(GetParam().text), GetParam().shown);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\x9b2J" would
// read 9b2 as one number. The Nul row needs the s suffix, as a conversion from a plain char
// pointer would end the text at "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalText,
    testing::Values(EscapeCase{"Plain", "HKEY_LOCAL_MACHINE\\SOFTWARE: line 7",
                               "HKEY_LOCAL_MACHINE\\SOFTWARE: line 7"},
                    EscapeCase{"Empty", "", ""},
                    EscapeCase{"Unicode", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                               "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                    EscapeCase{"ClearScreen", "a\x1b[2Jb", "a\\x1b[2Jb"},
                    EscapeCase{"OscTitle", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                    EscapeCase{"Bell", "\a", "\\x07"},
                    EscapeCase{"LineEndsAndTab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
                    EscapeCase{"Nul", "a\0b"s, "a\\x00b"}, EscapeCase{"Delete", "\x7f", "\\x7f"},
                    // U+009B, the one-character CSI, and U+0085, the next line.
                    EscapeCase{"C1InUtf8",
                               "\xC2\x9B"
                               "2J\xC2\x85",
                               "\\xc2\\x9b"
                               "2J\\xc2\\x85"},
                    EscapeCase{"LoneC1Byte",
                               "\x9b"
                               "2J",
                               "\\x9b"
                               "2J"},
                    EscapeCase{"NoBreakSpaceIsNotAControl", "\xC2\xA0", "\xC2\xA0"},
                    EscapeCase{"CutSequence", "\xE2\x82", "\\xe2\\x82"},
                    EscapeCase{"Overlong", "\xC0\x9B", "\\xc0\\x9b"}),
    CaseName());

}  // namespace
}  // namespace lurrin
