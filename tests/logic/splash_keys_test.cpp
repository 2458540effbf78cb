/*
 * Table test of producesCharacter, which decides from a key's text, the Alt state and a Delete
 * flag whether the key makes a character. Control characters such as those of Enter, Escape and
 * Ctrl with a letter count as characters, while empty text does not. Alt and Delete give false
 * although their rows carry text.
 */
#include "app/splash_keys.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

#include <string>

namespace lurrin {
namespace {

struct KeyCase {
    const char* name;
    std::u16string text;
    bool alt;
    // Passed apart from the text, because \x7f is a control character like \b, and Backspace has
    // to give true where Delete gives false.
    bool deleteKey;
    bool producesCharacter;
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

class SplashKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(SplashKeys, AreThoseThatMakeACharacterOnWindows) {
    const KeyCase& key = GetParam();
    EXPECT_EQ(producesCharacter(key.text, key.alt, key.deleteKey), key.producesCharacter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplashKeys,
                         testing::Values(KeyCase{"Letter", u"a", false, false, true},
                                         KeyCase{"Space", u" ", false, false, true},
                                         KeyCase{"Enter", u"\r", false, false, true},
                                         KeyCase{"Escape", u"\x1b", false, false, true},
                                         KeyCase{"Backspace", u"\b", false, false, true},
                                         KeyCase{"CtrlLetter", u"\x01", false, false, true},
                                         KeyCase{"ShiftAloneOrArrow", u"", false, false, false},
                                         KeyCase{"AltLetter", u"x", true, false, false},
                                         KeyCase{"Delete", u"\x7f", false, true, false}),
                         CaseName());

}  // namespace
}  // namespace lurrin
