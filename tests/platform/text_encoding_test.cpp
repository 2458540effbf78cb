#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text_encoding.h"
#include "support/case_name.h"

namespace lurrin::platform {
namespace {

struct CodePageCase {
    const char* name;
    std::u16string text;
    std::string bytes;
    friend void PrintTo(const CodePageCase& row, std::ostream* out) { *out << row.name; }
};

class AnsiCodePage : public testing::TestWithParam<CodePageCase> {};

TEST_P(AnsiCodePage, IsUtf8BothWays) {
    EXPECT_EQ(toAnsiCodePage(GetParam().text), GetParam().bytes);
    EXPECT_EQ(fromAnsiCodePage(GetParam().bytes), GetParam().text);
}

// The surrogate pair is two UTF-16 units but one character of four bytes. The NUL row gives its
// length, 3, since the text would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiCodePage,
    testing::Values(CodePageCase{"Ascii", u"C:\\Program Files", "C:\\Program Files"},
                    CodePageCase{"Latin", u"caf\u00e9", "caf\xC3\xA9"},
                    CodePageCase{"ThreeBytes", u"\u20ac", "\xE2\x82\xAC"},
                    CodePageCase{"SurrogatePair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                    CodePageCase{"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                    CodePageCase{"Empty", u"", ""}),
    CaseName());

TEST(AnsiCodePageErrors, HalfCharactersAndBrokenBytesAreReplaced) {
    EXPECT_EQ(toAnsiCodePage(u"a\xD800z"), "a?z");
    EXPECT_EQ(toAnsiCodePage(u"\xDC00"), "?");
    EXPECT_EQ(fromAnsiCodePage("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(fromAnsiCodePage("\xFF"
                               "b"),
              u"\uFFFDb");
    // Each byte that cannot belong to a character is replaced by itself, so two bytes give two
    // marks.
    EXPECT_EQ(fromAnsiCodePage("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong '/'
    EXPECT_EQ(fromAnsiCodePage("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(ExpandEnvironmentStrings, ReplacesKnownNamesAndKeepsTheRest) {
    setenv("LURRIN_TEST_ROOT", "/opt/caf\xC3\xA9", 1);
    // Makes sure that the name is not inherited from the shell.
    unsetenv("LURRIN_TEST_UNSET");
    EXPECT_EQ(expandEnvironmentStrings(u"%LURRIN_TEST_ROOT%/bin"), u"/opt/caf\u00e9/bin");
    EXPECT_EQ(expandEnvironmentStrings(u"%LURRIN_TEST_UNSET%/x"), u"%LURRIN_TEST_UNSET%/x");
    // The percent sign that ends the unknown name " of " must still be able to begin the next
    // name.
    EXPECT_EQ(expandEnvironmentStrings(u"50% of %LURRIN_TEST_ROOT%"), u"50% of /opt/caf\u00e9");
    EXPECT_EQ(expandEnvironmentStrings(u"100%"), u"100%");
    EXPECT_EQ(expandEnvironmentStrings(u"%%"), u"%%");
    EXPECT_EQ(expandEnvironmentStrings(u"plain"), u"plain");
}

}  // namespace
}  // namespace lurrin::platform
