/*
 * Checks GetKeyValue against a fake registry, which holds the stored values and logs the calls
 * made to it. The table-driven test covers what each kind of stored value turns into, along with
 * the result and the text left in KeyVal. The fixture tests look at the calls themselves: their
 * order, the access asked for, the conversion of names, and the closing of the key after failures.
 */
#include "about/get_key_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text_encoding.h"
#include "support/case_name.h"
#include "support/fake_registry.h"

namespace lurrin {
namespace {

using namespace platform;
using testing_support::FakeRegistry;
using testing_support::StoredValue;
using testing_support::stringValue;

const std::string kKey = "SOFTWARE\\Test";

// One stored value and what GetKeyValue must make of it; in the rows that expect failure, keyVal
// is empty.
struct ReadCase {
    const char* name;
    std::optional<StoredValue> stored;  // none: the value is missing
    bool result;
    std::u16string keyVal;
    std::optional<std::uint32_t> reportedSize = {};  // none: the registry tells the truth
    friend void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }
};

class GetKeyValueReads : public testing::TestWithParam<ReadCase> {};

TEST_P(GetKeyValueReads, GivesTheValueAsText) {
    FakeRegistry registry;
    // Creates the key without values, so that a row with nothing stored misses the value and not
    // the key.
    registry.keys[kKey];
    if (GetParam().stored) registry.keys[kKey]["V"] = *GetParam().stored;
    registry.reportedSize = GetParam().reportedSize;
    // Starts non-empty, so that a failure which left the caller's text alone would not pass for an
    // emptied one.
    std::u16string KeyVal = u"left by the caller";
    EXPECT_EQ(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Test", u"V", KeyVal),
              GetParam().result);
    EXPECT_EQ(KeyVal, GetParam().keyVal);
    EXPECT_EQ(registry.openKeys(), 0u);
}

std::string bytes(std::size_t count, char fill) {
    return std::string(count, fill);
}

// The size limit counts the terminating NUL: 1023 characters and the NUL make 1024 bytes and fit,
// one character more makes 1025 and is refused. One trailing NUL at most is dropped, so the three
// bytes of "a\0\0" give two characters. A double word is read little-endian and must be four bytes
// long: 04 03 02 01 is 0x01020304, in decimal 16909060.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueReads,
    testing::Values(
        ReadCase{"StringWithItsNul", stringValue(std::string("C:\\x.exe\0", 9)), true,
                 u"C:\\x.exe"},
        ReadCase{"StringWithoutANul", stringValue("C:\\x.exe"), true, u"C:\\x.exe"},
        ReadCase{"EmptyString", stringValue(std::string(1, '\0')), true, u""},
        ReadCase{"ZeroBytes", StoredValue{kRegSz, {}}, true, u""},
        ReadCase{"OnlyOneNulDropped", stringValue(std::string("a\0\0", 3)), true,
                 std::u16string(u"a\0", 2)},
        ReadCase{"Exactly1024Bytes", stringValue(bytes(1023, 'p') + '\0'), true,
                 std::u16string(1023, u'p')},
        ReadCase{"1025BytesAreTooLong", stringValue(bytes(1024, 'p') + '\0'), false, u""},
        // Success with a size past the buffer must not be believed: the bytes are not there.
        ReadCase{"SizePastTheBuffer", stringValue(bytes(1023, 'p') + '\0'), false, u"", 1025},
        ReadCase{"StringNotExpanded", stringValue(std::string("%PATH%\0", 7)), true, u"%PATH%"},
        ReadCase{"NonAsciiPath", stringValue(toAnsiCodePage(u"/opt/caf\u00e9/\u20ac") + '\0'), true,
                 u"/opt/caf\u00e9/\u20ac"},
        ReadCase{"DoubleWordInDecimal", StoredValue{kRegDword, {0x04, 0x03, 0x02, 0x01}}, true,
                 u"16909060"},
        ReadCase{"LargestDoubleWord", StoredValue{kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}}, true,
                 u"4294967295"},
        ReadCase{"ShortDoubleWord", StoredValue{kRegDword, {0x10}}, false, u""},
        ReadCase{"LongDoubleWord", StoredValue{kRegDword, {1, 0, 0, 0, 0, 0, 0, 0}}, false, u""},
        ReadCase{"MultiStringRefused", stringValue(std::string("a\0b\0\0", 5), kRegMultiSz), false,
                 u""},
        ReadCase{"BinaryRefused", StoredValue{kRegBinary, {1, 2, 3}}, false, u""},
        ReadCase{"MissingValue", std::nullopt, false, u""}),
    CaseName());

class GetKeyValueCalls : public testing::Test {
protected:
    FakeRegistry registry;
    // Not empty, so that the failure tests can see it being cleared.
    std::u16string KeyVal = u"previous";
};

TEST_F(GetKeyValueCalls, OpensForReadingQueriesIntoA1024ByteBufferAndCloses) {
    registry.keys[kKey]["V"] = stringValue("x");
    EXPECT_TRUE(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Test", u"V", KeyVal));
    // ElementsAre fixes both the order and the number of calls, so an extra query, say one to ask
    // for the size first, would fail here.
    EXPECT_THAT(registry.calls,
                testing::ElementsAre("open SOFTWARE\\Test", "query V 1024", "close 1"));
    EXPECT_THAT(registry.masks, testing::ElementsAre(kKeyRead));
}

TEST_F(GetKeyValueCalls, AMissingKeyEmptiesKeyValAndStillCloses) {
    EXPECT_FALSE(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\None", u"V", KeyVal));
    EXPECT_EQ(KeyVal, u"");
    // No query follows a failed open, but the close is still made, logged with 0 where a
    // successful open leads to 1.
    EXPECT_THAT(registry.calls, testing::ElementsAre("open SOFTWARE\\None", "close 0"));
}

TEST_F(GetKeyValueCalls, ARefusedOpenFailsLikeAMissingKey) {
    // The value is there to be read, so the failure can come from the refused open alone.
    registry.keys[kKey]["V"] = stringValue("x");
    registry.openResult = kErrorAccessDenied;
    EXPECT_FALSE(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Test", u"V", KeyVal));
    EXPECT_EQ(KeyVal, u"");
    EXPECT_THAT(registry.calls, testing::ElementsAre("open SOFTWARE\\Test", "close 0"));
}

TEST_F(GetKeyValueCalls, AnErrorAfterTheOpenStillClosesTheKey) {
    registry.keys[kKey]["V"] = stringValue("x");
    registry.queryThrows = true;
    // The exception must reach the caller, and the log below shows that the key was closed on the
    // way out.
    EXPECT_THROW(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Test", u"V", KeyVal),
                 std::runtime_error);
    EXPECT_THAT(registry.calls,
                testing::ElementsAre("open SOFTWARE\\Test", "query V 1024", "close 1"));
    EXPECT_EQ(registry.openKeys(), 0u);
}

TEST_F(GetKeyValueCalls, AnExpandableStringIsExpanded) {
    // PATH is set on every system the tests run on.
    const char* path = std::getenv("PATH");
    ASSERT_NE(path, nullptr);
    // The same %PATH% stays as written in the table's plain string row; here the type asks for
    // expansion. The ";x" shows that text around the variable is kept.
    registry.keys[kKey]["V"] = stringValue(std::string("%PATH%;x\0", 9), kRegExpandSz);
    EXPECT_TRUE(GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Test", u"V", KeyVal));
    EXPECT_EQ(KeyVal, fromAnsiCodePage(path) + u";x");
}

TEST_F(GetKeyValueCalls, NamesReachTheRegistryInTheAnsiCodePage) {
    // The fake holds both names as ANSI bytes, so the lookup succeeds only if GetKeyValue converts
    // the key's name and the value's name alike.
    registry.keys[toAnsiCodePage(u"SOFTWARE\\Caf\u00e9")][toAnsiCodePage(u"N\u00fc")] =
        stringValue("ok");
    EXPECT_TRUE(
        GetKeyValue(registry, kHKeyLocalMachine, u"SOFTWARE\\Caf\u00e9", u"N\u00fc", KeyVal));
    EXPECT_EQ(KeyVal, u"ok");
}

}  // namespace
}  // namespace lurrin
