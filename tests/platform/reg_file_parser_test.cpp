#include "platform/linux/reg_file_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "support/case_name.h"
#include "text/utf.h"

namespace lurrin::platform {

// Stays outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup,
// which does not look into that namespace. The byte is widened to unsigned, or it would print as a
// character, and std::dec undoes the hex for later output. A dword of 31 prints as "type 4 [ 1f 00
// 00 00 ]".
void PrintTo(const RegValue& value, std::ostream* out) {
    *out << "type " << value.type << " [";
    for (const std::uint8_t byte : value.data) {
        *out << ' ' << std::hex << std::setw(2) << std::setfill('0') << unsigned{byte} << std::dec;
    }
    *out << " ]";
}

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\r\n";
const std::string kTestKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Test";
const std::string kSection = "[" + kTestKey + "]\r\n";
// Ends the messages of faults that drop their line. A message without it, such as the one for an
// unknown escape, belongs to a line that is still read. kOutside below is built from this string
// during static initialization, so this definition has to come first.
const std::string kSkipped = "; the line is skipped";

// Takes the bytes with their length, so data may hold NULs. A literal containing \0 needs the s
// suffix on the way in; without it the conversion to string_view stops at the first NUL and the
// expected value comes out too short.
RegValue value(std::uint32_t type, std::string_view bytes) {
    return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}
// Adds the one NUL that a stored string ends with. sz("") is thus a single zero byte, which
// differs from value(1, ""), a string type with no data at all.
RegValue sz(std::string_view text) {
    return value(1, std::string(text) + '\0');
}

// The same text in UTF-16LE with its byte order mark.
std::string asUtf16(std::string_view utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const utf::Utf8Sequence sequence = utf::decodeUtf8(utf8, at);
        EXPECT_NE(sequence.length, 0u) << "not UTF-8 at " << at;
        // A failed decode has length 0, so going on would leave `at` where it is and loop forever.
        // The check above is an EXPECT because the fatal ASSERT macros return void and cannot be
        // used in a function that returns a string.
        if (sequence.length == 0) break;
        utf::appendUtf16(units, sequence.code);
        at += sequence.length;
    }
    // The byte order mark comes first, then the low byte of each unit before the high one. The
    // euro sign, E2 82 AC in UTF-8, is U+20AC and becomes AC 20; U+1F600 becomes the surrogate
    // pair 3D D8 00 DE.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::vector<std::string> messages(const RegParseResult& result) {
    std::vector<std::string> out;
    for (const RegFault& fault : result.faults) out.push_back(fault.message());
    return out;
}

// The value, or nothing when the file has no such key or value.
std::optional<RegValue> valueOf(const RegParseResult& result, std::string_view key,
                                std::string_view name) {
    // A missing key and a missing value both end as nullopt, which compares unequal to any
    // RegValue, so an EXPECT_EQ on the outcome fails cleanly instead of following a null pointer.
    // The value is copied out and does not depend on the result staying alive.
    const RegKey* found = result.file.findKey(key);
    const RegValue* value = found ? found->findValue(name) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::string fixture(const std::string& name) {
    // Binary mode keeps CR LF pairs and UTF-16 bytes as they are on disk. When the file cannot be
    // opened the failure is recorded with its name, and the caller goes on with an empty string.
    std::ifstream in(std::string(LURRIN_TEST_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

enum class Encoding { kAnsi, kUtf16 };

std::string encoded(const std::string& utf8, Encoding encoding) {
    // The ANSI form is the UTF-8 text itself: these tests expect the parser to take bytes without
    // a UTF-16 byte order mark as UTF-8. Such a file therefore reaches the parser unchanged, while
    // the other form gains a mark and two bytes per unit.
    return encoding == Encoding::kAnsi ? utf8 : asUtf16(utf8);
}

// Names a row of a table crossed with the encodings.
struct CaseAndEncodingName {
    // Row is deduced from the tuple, so one functor serves the value and the bad-line tables. The
    // encoding is appended because each row appears once per encoding and gtest rejects duplicate
    // names: the row String becomes StringAnsi and StringUtf16.
    template <class Row>
    std::string operator()(const testing::TestParamInfo<std::tuple<Row, Encoding>>& row) const {
        return std::string(std::get<0>(row.param).name) +
               (std::get<1>(row.param) == Encoding::kAnsi ? "Ansi" : "Utf16");
    }
};

struct FileName {
    // Tells files apart by encoding alone, which is enough for a suite with one file of each. Two
    // files of the same encoding would get the same name, and gtest refuses that.
    std::string operator()(const testing::TestParamInfo<std::string>& row) const {
        return row.param.find("utf16") != std::string::npos ? "Utf16Le" : "Ansi";
    }
};

// --- The forms of values, read alike from the ANSI code page and from UTF-16

struct ValueCase {
    const char* name;
    std::string lines;  // below [HKEY_LOCAL_MACHINE\SOFTWARE\Test]
    // Empty for the key's default value, which a file may write as @ or as "".
    std::string valueName;
    RegValue expected;
    friend void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileValues : public testing::TestWithParam<std::tuple<ValueCase, Encoding>> {};

TEST_P(RegFileValues, AreReadAsRegeditImportsThem) {
    const auto& [row, encoding] = GetParam();
    const RegParseResult result =
        parseRegFile(encoded(std::string(kHeader) + kSection + row.lines + "\r\n", encoding));
    EXPECT_THAT(messages(result), IsEmpty());
    const RegKey* key = result.file.findKey(kTestKey);
    ASSERT_NE(key, nullptr);
    // Exactly one value must remain, which gives the duplicate and deletion rows their meaning:
    // "v" followed by "V" has to replace the first value, not add a second one beside it.
    ASSERT_EQ(key->values.size(), 1u);
    const RegValue* found = key->findValue(row.valueName);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, row.expected);
}

// Raw literals show the text as it stands in the file, so \n there is the file's own escape;
// ordinary literals are used where real tabs or line ends are needed. In DwordBlanksAndComment the
// semicolon starts a comment, leaving 1234, stored low byte first as 34 12 00 00. The number in
// hex(...) is hexadecimal, so 000b is type 11. Data is not checked against its type: hex(4) with
// two bytes stays two bytes. After a backslash, blank and comment lines are passed over until more
// data comes, as in ContinuedPastBlankAndCommentLines.
INSTANTIATE_TEST_SUITE_P(
    Forms, RegFileValues,
    testing::Combine(
        testing::Values(
            ValueCase{"String", R"("v"="C:\\Program Files\\msinfo32.exe")", "v",
                      sz("C:\\Program Files\\msinfo32.exe")},
            ValueCase{"Quotes", R"("v"="say \"hi\"")", "v", sz("say \"hi\"")},
            ValueCase{"LineBreaks", R"("v"="line1\nline2\r\nline3")", "v",
                      sz("line1\nline2\r\nline3")},
            ValueCase{"EmptyStringIsOneNul", R"("v"="")", "v", sz("")},
            ValueCase{"NonAscii", "\"v\"=\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", "v",
                      sz("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")},
            ValueCase{"DefaultValueAt", R"(@="d")", "", sz("d")},
            ValueCase{"DefaultValueEmptyName", R"(""="d")", "", sz("d")},
            ValueCase{"EscapedName", R"("a\\b \"c\""="x")", "a\\b \"c\"", sz("x")},
            ValueCase{"NameWithALineBreak", R"("a\nb"="x")", "a\nb", sz("x")},
            ValueCase{"BlanksAroundKept", "\t \"  v  \" \t= \t\"  x  \"  \t", "  v  ", sz("  x  ")},
            ValueCase{"SemicolonAndHashInsideAString", R"("v"="a;b #c")", "v", sz("a;b #c")},
            ValueCase{"CommentAfterAString", R"("v"="x"  ; a note)", "v", sz("x")},
            ValueCase{"DwordLittleEndian", R"("v"=dword:0000001f)", "v", value(4, "\x1F\0\0\0"s)},
            ValueCase{"DwordShort", R"("v"=dword:1f)", "v", value(4, "\x1F\0\0\0"s)},
            ValueCase{"DwordUpperCase", R"("v"=dword:DEADBEEF)", "v", value(4, "\xEF\xBE\xAD\xDE")},
            ValueCase{"DwordBlanksAndComment", "\"v\"=dword:\t 1234;5678", "v",
                      value(4, "\x34\x12\0\0"s)},
            ValueCase{"DefaultDword", "@ = dword:00000008", "", value(4, "\x08\0\0\0"s)},
            ValueCase{"Binary", R"("v"=hex:de,ad,BE,ef)", "v", value(3, "\xDE\xAD\xBE\xEF")},
            ValueCase{"BinaryOneDigitBytes", R"("v"=hex:1,a)", "v", value(3, "\x01\x0A")},
            ValueCase{"BinaryBlanksAfterCommas", R"("v"=hex:01, 02,	03)", "v",
                      value(3, "\x01\x02\x03")},
            ValueCase{"BinaryTrailingCommaEnds", R"("v"=hex:01,02,)", "v", value(3, "\x01\x02")},
            ValueCase{"BinaryComment", R"("v"=hex:01,02 ;c)", "v", value(3, "\x01\x02")},
            ValueCase{"EmptyBinary", R"("v"=hex:)", "v", value(3, "")},
            ValueCase{"ContinuedBinary", "\"v\"=hex:01,02,\\\r\n  03,04,\\\r\n\t05", "v",
                      value(3, "\x01\x02\x03\x04\x05")},
            ValueCase{"ContinuedPastBlankAndCommentLines",
                      "\"v\"=hex:01,\\ ;c\r\n\r\n ;c\r\n  \t\r\n  02", "v", value(3, "\x01\x02")},
            ValueCase{"ContinuedRightAfterTheColon", "\"v\"=hex:\\\r\n  01", "v", value(3, "\x01")},
            ValueCase{"ContinuationEndedByATrailingComma", "\"v\"=hex:01,\\\r\n  02,", "v",
                      value(3, "\x01\x02")},
            ValueCase{"Qword", R"("v"=hex(b):01,02,03,04,05,06,07,08)", "v",
                      value(11, "\x01\x02\x03\x04\x05\x06\x07\x08")},
            ValueCase{"TypeWithLeadingZeros", R"("v"=hex(000b):ff)", "v", value(11, "\xFF")},
            ValueCase{"HighestType", R"("v"=hex(ffffffff):ff)", "v", value(0xFFFFFFFF, "\xFF")},
            ValueCase{"DwordOfAnotherSize", R"("v"=hex(4):01,02)", "v", value(4, "\x01\x02")},
            ValueCase{"NoneTypeEmpty", R"("v"=hex(0):)", "v", value(0, "")},
            ValueCase{"LaterDuplicateWinsIgnoringCase", "\"v\"=\"old\"\r\n\"V\"=dword:00000001",
                      "v", value(4, "\x01\0\0\0"s)},
            ValueCase{"DeletedThenSetAgain", "\"v\"=\"1\"\r\n\"v\"=-\r\n\"v\"=\"2\"", "v",
                      sz("2")}),
        testing::Values(Encoding::kAnsi, Encoding::kUtf16)),
    CaseAndEncodingName());

// --- hex(1), hex(2) and hex(7): the bytes of the file's own encoding

struct HexStringCase {
    const char* name;
    // Part of the row rather than crossed with it, because the bytes of these types are text in
    // the file's encoding: the same list stands for different strings in an ANSI file and a UTF-16
    // one.
    Encoding encoding;
    std::string data;  // what follows "v"=
    RegValue expected;
    friend void PrintTo(const HexStringCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileHexStrings : public testing::TestWithParam<HexStringCase> {};

// Whatever the encoding of the listed bytes, the value is expected in UTF-8, so rows of both kinds
// compare against the same sort of string. The absence of messages matters as well: replaced or
// dropped bytes inside the data are not reported as faults.
TEST_P(RegFileHexStrings, AreTheFilesEncodingEndedWithANul) {
    const HexStringCase& row = GetParam();
    const RegParseResult result = parseRegFile(
        encoded(std::string(kHeader) + kSection + "\"v\"=" + row.data + "\r\n", row.encoding));
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_EQ(valueOf(result, kTestKey, "v"), row.expected);
}

// A missing final NUL is added, so 4c,69,6e,65 becomes "Line" and a NUL, but empty data stays
// empty and NULs already there are kept. In UTF-16 rows two bytes make a unit: 3d,d8,00,de is the
// pair for U+1F600, stored as F0 9F 98 80. With 41,00,42 the last byte has no partner and is
// dropped, leaving "A" and its NUL. An unpaired 3d,d8 becomes a question mark, while the invalid
// ANSI byte e9 becomes U+FFFD, EF BF BD. That literal is split because B is a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Data, RegFileHexStrings,
    testing::Values(
        HexStringCase{"AnsiExpandString", Encoding::kAnsi, "hex(2):25,50,41,54,48,25,00",
                      value(2, "%PATH%\0"s)},
        HexStringCase{"AnsiProgramPath", Encoding::kAnsi,
                      "hex(2):2f,6f,70,74,2f,6d,73,69,6e,66,6f,33,32,00",
                      value(2, "/opt/msinfo32\0"s)},
        HexStringCase{"AnsiGetsItsNul", Encoding::kAnsi, "hex(7):4c,69,6e,65", value(7, "Line\0"s)},
        HexStringCase{"AnsiMultiStringKeepsEveryNul", Encoding::kAnsi, "hex(7):61,00,62,63,00,00",
                      value(7, "a\0bc\0\0"s)},
        HexStringCase{"AnsiOddCount", Encoding::kAnsi, "hex(1):41,42,43", value(1, "ABC\0"s)},
        HexStringCase{"AnsiUtf8Bytes", Encoding::kAnsi, "hex(2):63,61,66,c3,a9,00",
                      value(2, "caf\xC3\xA9\0"s)},
        HexStringCase{"AnsiInvalidByteIsReplaced", Encoding::kAnsi, "hex(1):41,e9,42",
                      value(1,
                            "A\xEF\xBF\xBD"
                            "B\0"s)},
        HexStringCase{"AnsiEmpty", Encoding::kAnsi, "hex(2):", value(2, "")},
        HexStringCase{"Utf16ExpandString", Encoding::kUtf16, "hex(2):25,00,41,00,25,00,00,00",
                      value(2, "%A%\0"s)},
        HexStringCase{"Utf16GetsItsNul", Encoding::kUtf16, "hex(1):41,00,42,00", value(1, "AB\0"s)},
        HexStringCase{"Utf16NonAscii", Encoding::kUtf16, "hex(2):e9,00,ac,20,3d,d8,00,de,00,00",
                      value(2, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0"s)},
        HexStringCase{"Utf16MultiStringKeepsEveryNul", Encoding::kUtf16,
                      "hex(7):61,00,00,00,62,00,63,00,00,00,00,00", value(7, "a\0bc\0\0"s)},
        HexStringCase{"Utf16OddByteIsDropped", Encoding::kUtf16, "hex(2):41,00,42",
                      value(2, "A\0"s)},
        HexStringCase{"Utf16LoneSurrogateIsAQuestionMark", Encoding::kUtf16,
                      "hex(1):3d,d8,41,00,00,00", value(1, "?A\0"s)},
        HexStringCase{"Utf16Empty", Encoding::kUtf16, "hex(7):", value(7, "")},
        HexStringCase{"Utf16ContinuedLikeAnExport", Encoding::kUtf16,
                      "hex(2):25,00,48,00,4f,00,\\\r\n  4d,00,45,00,25,00,00,00",
                      value(2, "%HOME%\0"s)}),
    CaseName());

// --- Lines regedit skips: each is named, and the lines around it are kept

struct BadLineCase {
    const char* name;
    std::string lines;  // between "before"="1" on line 3 and "after"="2"
    std::vector<std::string> faults;
    // Left empty where the value is kept in spite of the fault, or where no readable name could
    // have been set.
    std::vector<std::string> absent;  // value names the lines must not have set
    friend void PrintTo(const BadLineCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileBadLines : public testing::TestWithParam<std::tuple<BadLineCase, Encoding>> {};

TEST_P(RegFileBadLines, AreSkippedAndNamedAndTheRestIsKept) {
    const auto& [row, encoding] = GetParam();
    // The bad lines sit between two good values. "before" shows that what was already read
    // survives, and "after" that the parser finds its footing again on the next line. The last
    // line has no line end, so a final line without one must be read too.
    const RegParseResult result =
        parseRegFile(encoded(std::string(kHeader) + kSection + "\"before\"=\"1\"\r\n" + row.lines +
                                 "\r\n\"after\"=\"2\"",
                             encoding));
    EXPECT_EQ(messages(result), row.faults);
    // The two can differ: the list of faults stops at kMaxReportedFaults while faultCount goes on.
    // They agree here because a row causes two faults at most.
    EXPECT_EQ(result.faultCount, row.faults.size());
    const RegKey* key = result.file.findKey(kTestKey);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->findValue("before"), nullptr);
    EXPECT_EQ(*key->findValue("before"), sz("1"));
    ASSERT_NE(key->findValue("after"), nullptr);
    EXPECT_EQ(*key->findValue("after"), sz("2"));
    // A skipped line must not leave a half-read value behind, such as the bytes before the bad one
    // in hex:01,100.
    for (const std::string& name : row.absent) EXPECT_EQ(key->findValue(name), nullptr) << name;
}

const std::string kHexFault = "expected bytes as hex digits between commas";

INSTANTIATE_TEST_SUITE_P(
    Lines, RegFileBadLines,
    testing::Combine(
        testing::Values(
            BadLineCase{
                "NotAValueLine",
                "PATH=C:\\x",
                {"line 4: expected [key], \"name\"=value, @=value or a ; comment" + kSkipped},
                {}},
            BadLineCase{
                "HashIsNoComment",
                "# \"v\"=\"x\"",
                {"line 4: expected [key], \"name\"=value, @=value or a ; comment" + kSkipped},
                {"v"}},
            BadLineCase{"NameWithoutEquals",
                        "\"v\" \"x\"",
                        {"line 4: expected = after the value's name" + kSkipped},
                        {"v"}},
            BadLineCase{"UnclosedName",
                        "\"v=\"x\"",
                        {"line 4: expected = after the value's name" + kSkipped},
                        {}},
            BadLineCase{"NameWithoutClosingQuote",
                        "\"v=x",
                        {"line 4: the value's name has no closing quote" + kSkipped},
                        {}},
            BadLineCase{"NulEscapeInAName",
                        R"("v\0"="x")",
                        {"line 4: \\0 in the value's name" + kSkipped},
                        {}},
            BadLineCase{
                "NothingAfterEquals",
                "\"v\"=",
                {"line 4: expected \"text\", dword:, hex:, hex(type): or - after =" + kSkipped},
                {"v"}},
            BadLineCase{
                "UnknownForm",
                "\"v\"=str:\"x\"",
                {"line 4: expected \"text\", dword:, hex:, hex(type): or - after =" + kSkipped},
                {"v"}},
            BadLineCase{
                "UpperCaseDword",
                "\"v\"=DWORD:00000001",
                {"line 4: expected \"text\", dword:, hex:, hex(type): or - after =" + kSkipped},
                {"v"}},
            BadLineCase{"StringWithoutClosingQuote",
                        "\"v\"=\"x",
                        {"line 4: the string has no closing quote (a string cannot go on to the "
                         "next line)" +
                         kSkipped},
                        {"v"}},
            BadLineCase{
                "StringContinuedWithABackslash",
                "\"v\"=\"a \\\r\nb\"",
                {"line 4: the string has no closing quote (a string cannot go on to the "
                 "next line)" +
                     kSkipped,
                 "line 5: expected [key], \"name\"=value, @=value or a ; comment" + kSkipped},
                {"v"}},
            BadLineCase{"NulEscapeInAString",
                        R"("v"="a\0b")",
                        {"line 4: \\0 in the string" + kSkipped},
                        {"v"}},
            BadLineCase{"TextAfterTheString",
                        "\"v\"=\"foo\"bar\"",
                        {"line 4: unexpected text after the string" + kSkipped},
                        {"v"}},
            BadLineCase{"HashAfterTheString",
                        "\"v\"=\"x\" #c",
                        {"line 4: unexpected text after the string" + kSkipped},
                        {"v"}},
            BadLineCase{"UnknownEscapeIsReadAsItsCharacter",
                        R"("v"="C:\Windows")",
                        {"line 4: unknown escape \\W, read as W (\\\\ stands for a backslash)"},
                        {}},
            BadLineCase{"DwordOfNineDigits",
                        "\"v\"=dword:000000001",
                        {"line 4: expected dword: and 1 to 8 hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"DwordEmpty",
                        "\"v\"=dword:",
                        {"line 4: expected dword: and 1 to 8 hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"DwordWithPrefix",
                        "\"v\"=dword:0x1f",
                        {"line 4: expected dword: and 1 to 8 hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"DwordWithTrailingText",
                        "\"v\"=dword:12345678 abc",
                        {"line 4: expected dword: and 1 to 8 hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"HexTypeNotHex",
                        "\"v\"=hex(zz):00",
                        {"line 4: expected hex(type): with the type in hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"HexTypeWithPrefix",
                        "\"v\"=hex(0x2):00",
                        {"line 4: expected hex(type): with the type in hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{"HexTypeOver32Bits",
                        "\"v\"=hex(100000000):00",
                        {"line 4: expected hex(type): with the type in hex digits" + kSkipped},
                        {"v"}},
            BadLineCase{
                "ByteOverFF", "\"v\"=hex:01,100", {"line 4: " + kHexFault + kSkipped}, {"v"}},
            BadLineCase{
                "TwoCommas", "\"v\"=hex:01,,02", {"line 4: " + kHexFault + kSkipped}, {"v"}},
            BadLineCase{"BackslashWithoutAComma",
                        "\"v\"=hex:01,02\\",
                        {"line 4: " + kHexFault + kSkipped},
                        {"v"}},
            BadLineCase{
                "SlashForABackslash", "\"v\"=hex:01,/", {"line 4: " + kHexFault + kSkipped}, {"v"}},
            BadLineCase{"ContinuationByAValueLine",
                        "\"v\"=hex:01,\\\r\n\"w\"=\"x\"",
                        {"line 5: the value from line 4 should go on here, but this is not hex "
                         "data; the value and this line are skipped"},
                        {"v", "w"}},
            BadLineCase{"ContinuationByAHashLine",
                        "\"v\"=hex:01,\\\r\n\r\n#c",
                        {"line 6: the value from line 4 should go on here, but this is not hex "
                         "data; the value and this line are skipped"},
                        {"v"}},
            BadLineCase{"ContinuationStartingWithAComma",
                        "\"v\"=hex:01,\\\r\n  ,02",
                        {"line 5: the value from line 4 should go on here, but this is not hex "
                         "data; the value and this line are skipped"},
                        {"v"}},
            BadLineCase{"BadByteOnAContinuationLine",
                        "\"v\"=hex:01,\\\r\n  02,\\\r\n  zz",
                        {"line 6: the value from line 4 should go on here, but this is not hex "
                         "data; the value and this line are skipped"},
                        {"v"}},
            BadLineCase{"BadListOnAContinuationLine",
                        "\"v\"=hex:01,\\\r\n  02,,03",
                        {"line 5: " + kHexFault + "; the value from line 4 is skipped"},
                        {"v"}},
            BadLineCase{
                "TrailingCommaEndsTheValueAndTheRestIsALine",
                "\"v\"=hex:01,\\\r\n  02,\r\n  03,04",
                {"line 6: expected [key], \"name\"=value, @=value or a ; comment" + kSkipped},
                {}},
            BadLineCase{"TextAfterADeletion",
                        "\"before\"=-\"x\"",
                        {"line 4: unexpected text after =-" + kSkipped},
                        {}}),
        testing::Values(Encoding::kAnsi, Encoding::kUtf16)),
    CaseAndEncodingName());

// The table checks just the message for an unknown escape; this checks the value that is kept. \W
// is read as W and \m as m, so both backslashes vanish and C:\Windows\msinfo32.exe becomes
// C:Windowsmsinfo32.exe.
TEST(RegFileBadLines, AKeptLineWithAnUnknownEscapeHasItsCharacter) {
    const RegParseResult result =
        parseRegFile(std::string(kHeader) + kSection + R"("v"="C:\Windows\msinfo32.exe")");
    ASSERT_TRUE(valueOf(result, kTestKey, "v"));
    EXPECT_EQ(valueOf(result, kTestKey, "v"), sz("C:Windowsmsinfo32.exe"));
}

// --- Key lines

struct BadKeyCase {
    const char* name;
    std::string line;  // line 4, after a key of its own and followed by "lost"="x" on line 5
    std::vector<std::string> faults;
    friend void PrintTo(const BadKeyCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileBadKeys : public testing::TestWithParam<BadKeyCase> {};

TEST_P(RegFileBadKeys, SkipTheKeyAndItsValuesAndNameTheLine) {
    const RegParseResult result = parseRegFile(
        std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Before]\r\n\"b\"=\"1\"\r\n" +
        GetParam().line + "\r\n\"lost\"=\"x\"\r\n" + kSection + "\"after\"=\"2\"\r\n");
    EXPECT_EQ(messages(result), GetParam().faults);
    // The exact list also shows that a rejected path leaves none of its parents behind, and that
    // the rejected deletions removed neither Before nor its root.
    EXPECT_THAT(result.file.keys(),
                ElementsAre(Key("HKEY_LOCAL_MACHINE"), Key("HKEY_LOCAL_MACHINE\\SOFTWARE"),
                            Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Before"), Key(kTestKey)));
    EXPECT_THAT(result.file.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Before")->values,
                ElementsAre(Key("b")));
    EXPECT_EQ(valueOf(result, kTestKey, "after"), sz("2"));
    EXPECT_FALSE(valueOf(result, kTestKey, "lost"));
}

const std::string kSectionSkipped = "; the key and the values below it are skipped";
const std::string kOutside =
    "line 5: value outside any key (none is open before the first [key] or after a [-key])" +
    kSkipped;

// Root names must be written in full; a known abbreviation gets a message with the full name, in
// whatever case it was typed, while an unknown root is just quoted. Two backslashes in a row make
// an empty name and reject the path, which differs from backslashes at its end, accepted in a
// later test. A blank is refused right after [ and right after [-, although blanks before the
// bracket are allowed.
INSTANTIATE_TEST_SUITE_P(
    Lines, RegFileBadKeys,
    testing::Values(
        BadKeyCase{"BlankAfterTheBracket",
                   "[ HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]",
                   {"line 4: blank after [" + kSectionSkipped}},
        BadKeyCase{"NoClosingBracket",
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other",
                   {"line 4: expected ] at the end of the key" + kSectionSkipped}},
        BadKeyCase{"UnknownRoot",
                   "[HKEY_LOCAL_MACHINES\\SOFTWARE\\Other]",
                   {"line 4: unknown root key \"HKEY_LOCAL_MACHINES\"" + kSectionSkipped}},
        BadKeyCase{"AbbreviatedRoot",
                   "[HKLM\\SOFTWARE\\Other]",
                   {"line 4: unknown root key \"HKLM\" (regedit reads only the full name, "
                    "HKEY_LOCAL_MACHINE)" +
                    kSectionSkipped}},
        BadKeyCase{"AbbreviatedUserRoot",
                   "[hkcu\\Software]",
                   {"line 4: unknown root key \"hkcu\" (regedit reads only the full name, "
                    "HKEY_CURRENT_USER)" +
                    kSectionSkipped}},
        BadKeyCase{"NoRoot", "[]", {"line 4: unknown root key \"\"" + kSectionSkipped}},
        BadKeyCase{"EmptyKeyName",
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\Other]",
                   {"line 4: empty key name in the path" + kSectionSkipped}},
        BadKeyCase{"EmptyFirstKeyName",
                   "[HKEY_LOCAL_MACHINE\\\\SOFTWARE]",
                   {"line 4: empty key name in the path" + kSectionSkipped}},
        BadKeyCase{"DeletionWithABlank",
                   "[- HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]",
                   {"line 4: expected a key right after [-" + kSkipped, kOutside}},
        BadKeyCase{"DeletionOfAnAbbreviatedRoot",
                   "[-HKLM\\SOFTWARE\\Test]",
                   {"line 4: unknown root key \"HKLM\" (regedit reads only the full name, "
                    "HKEY_LOCAL_MACHINE); the deletion is skipped",
                    kOutside}},
        BadKeyCase{"DeletionOfARoot",
                   "[-HKEY_LOCAL_MACHINE]",
                   {"line 4: a root key cannot be deleted" + kSkipped, kOutside}}),
    CaseName());

// Roots come back in their upper-case spelling however the file writes them. A path creates its
// missing parents, so the first key line alone yields four keys: the root, SOFTWARE, SOFTWARE\A
// and SOFTWARE\A\B. The expected list is in sorted order, not file order, so HKEY_CURRENT_USER
// stands before HKEY_LOCAL_MACHINE although it is read last.
TEST(RegFileKeys, TakeTheFiveRootsIgnoringCaseAndCreateEveryParent) {
    const RegParseResult result = parseRegFile(
        "REGEDIT4\r\n"
        "[hkey_local_machine\\SOFTWARE\\A\\B]\r\n"
        "  [HKEY_CLASSES_ROOT\\.reg]\r\n"
        "[HKEY_USERS\\.DEFAULT]\r\n"
        "[HKEY_CURRENT_CONFIG]\r\n"
        "[HkEy_CuRrEnT_uSeR\\Software]\r\n");
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_THAT(
        result.file.keys(),
        ElementsAre(Key("HKEY_CLASSES_ROOT"), Key("HKEY_CLASSES_ROOT\\.reg"),
                    Key("HKEY_CURRENT_CONFIG"), Key("HKEY_CURRENT_USER"),
                    Key("HKEY_CURRENT_USER\\Software"), Key("HKEY_LOCAL_MACHINE"),
                    Key("HKEY_LOCAL_MACHINE\\SOFTWARE"), Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\A"),
                    Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B"), Key("HKEY_USERS"),
                    Key("HKEY_USERS\\.DEFAULT")));
}

// The last ] on the line closes the key: in \[Bracketed]] the first one belongs to the name, and
// text after the last is ignored without a fault. The blank and tab before the bracket are part of
// the name, so a lookup without them must fail. Three backslashes before the bracket are dropped
// and the key is called Slashes. A forward slash separates nothing, so the last key is a single
// level below Software.
TEST(RegFileKeys, KeepBlanksInNamesIgnoreTrailingBackslashesAndWhatFollowsTheBracket) {
    const RegParseResult result = parseRegFile(
        "REGEDIT4\r\n"
        "[HKEY_CURRENT_USER\\Software\\Trailing \t] and text regedit ignores\r\n"
        "\"a\"=\"1\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Slashes\\\\\\]\r\n"
        "\"b\"=\"2\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\[Bracketed]]\r\n"
        "\"c\"=\"3\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\https://example.org/a]\r\n");
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\Software\\Trailing \t", "a"));
    EXPECT_EQ(result.file.findKey("HKEY_CURRENT_USER\\Software\\Trailing"), nullptr);
    EXPECT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\Software\\Slashes", "b"));
    EXPECT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\Software\\[Bracketed]", "c"));
    EXPECT_NE(result.file.findKey("HKEY_CURRENT_USER\\Software\\https://example.org/a"), nullptr);
}

// Lookups fold case for keys and values alike but must otherwise match in full. "Paths" guards
// against comparing just the shorter length, and the empty name against answering with some other
// value when the key has no default one.
TEST(RegFileNames, MatchIgnoringCaseAndOnlyThen) {
    const RegParseResult result = parseRegFile(std::string(kHeader) +
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                               "Tools\\MSINFO]\r\n\"Path\"=\"x\"\r\n");
    const RegKey* key =
        result.file.findKey("hkey_local_machine\\software\\MICROSOFT\\shared tools\\msinfo");
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->findValue("PATH"), nullptr);
    EXPECT_NE(key->findValue("path"), nullptr);
    EXPECT_EQ(key->findValue("Paths"), nullptr);
    EXPECT_EQ(key->findValue(""), nullptr);
    EXPECT_EQ(result.file.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared_Tools\\MSINFO"),
              nullptr);
}

// The bytes are picked to catch folding by flipping one bit. In UTF-8 the small e with an acute
// accent is C3 A9 and the capital C3 89, and [ is 5B while { is 7B: both pairs differ by 20 hex,
// just as A and a do, yet neither may match.
TEST(RegFileNames, FoldOnlyAsciiLetters) {
    const RegParseResult result =
        parseRegFile(std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\\xC3\xA9]\r\n\"[\"=\"x\"\r\n");
    const RegKey* key = result.file.findKey("HKEY_LOCAL_MACHINE\\\xC3\xA9");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(result.file.findKey("HKEY_LOCAL_MACHINE\\\xC3\x89"), nullptr);  // É is not folded
    EXPECT_EQ(key->findValue("{"), nullptr);  // '[' and '{' differ by the case bit, not by case
}

// --- Deletions, in the order of the file

TEST(RegFileDeletions, ApplyInFileOrderToTheKeyAndEverythingBelowIt) {
    // Deleting A\B also removes A\B\C but must spare A\BC and A\B C, so a match on the path's
    // beginning counts only where a backslash follows. Next "v" is deleted for good, while "w" is
    // deleted and set again to 2. B is then opened anew and holds "y" but not its former "x".
    // Deleting the value "none" or a key that does not exist is no fault, and it creates no
    // Nothing key.
    const RegParseResult result = parseRegFile(
        "Windows Registry Editor Version 5.00\r\n"
        "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\"w\"=\"1\"\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"x\"=\"1\"\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\B\\C]\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\BC]\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\B C]\r\n"
        "[-hkey_local_machine\\a\\b]\r\n"
        "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=-\r\n\"w\"=- ; gone\r\n\"w\"=\"2\"\r\n\"none\"=-\r\n"
        "[HKEY_LOCAL_MACHINE\\A\\B]\r\n\"y\"=\"2\"\r\n"
        "[-HKEY_LOCAL_MACHINE\\Nothing\\There]\r\n");
    EXPECT_THAT(messages(result), IsEmpty());
    // The key with a blank in its name comes before BC because a blank sorts before C.
    EXPECT_THAT(result.file.keys(),
                ElementsAre(Key("HKEY_LOCAL_MACHINE"), Key("HKEY_LOCAL_MACHINE\\A"),
                            Key("HKEY_LOCAL_MACHINE\\A\\B"), Key("HKEY_LOCAL_MACHINE\\A\\B C"),
                            Key("HKEY_LOCAL_MACHINE\\A\\BC")));
    EXPECT_THAT(result.file.findKey("HKEY_LOCAL_MACHINE\\A")->values, ElementsAre(Key("w")));
    EXPECT_EQ(valueOf(result, "HKEY_LOCAL_MACHINE\\A", "w"), sz("2"));
    EXPECT_THAT(result.file.findKey("HKEY_LOCAL_MACHINE\\A\\B")->values, ElementsAre(Key("y")));
}

TEST(RegFileDeletions, LeaveNoKeyForTheValuesAfterThem) {
    const RegParseResult result = parseRegFile(
        "REGEDIT4\r\n"
        "[HKEY_LOCAL_MACHINE\\A]\r\n"
        "[-HKEY_LOCAL_MACHINE\\A\\B]\r\n"
        "\"v\"=\"1\"\r\n"
        "\"w\"=-\r\n");
    EXPECT_THAT(messages(result),
                ElementsAre("line 4: value outside any key (none is open before the first [key] "
                            "or after a [-key])" +
                                kSkipped,
                            "line 5: value outside any key (none is open before the first [key] "
                            "or after a [-key])" +
                                kSkipped));
    EXPECT_THAT(result.file.findKey("HKEY_LOCAL_MACHINE\\A")->values, IsEmpty());
}

// --- The header, the encodings and the line ends

struct HeaderCase {
    const char* name;
    std::string start;  // the bytes before "\r\n[HKEY_CURRENT_USER\A]..."
    std::string fault;  // empty when the file is read
    friend void PrintTo(const HeaderCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileHeaders : public testing::TestWithParam<HeaderCase> {};

TEST_P(RegFileHeaders, AreRegeditsTwoOnTheFirstLineOrNothingIsRead) {
    // The bytes of the row are joined directly to a line end and a valid key, so when a header is
    // refused there is something readable below it, and the empty key list shows that reading
    // really stopped.
    const RegParseResult result =
        parseRegFile(GetParam().start + "\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"x\"\r\n");
    if (GetParam().fault.empty()) {
        EXPECT_THAT(messages(result), IsEmpty());
        EXPECT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\A", "v"));
    } else {
        EXPECT_THAT(messages(result), ElementsAre(GetParam().fault));
        EXPECT_THAT(result.file.keys(), IsEmpty());
    }
}

const std::string kExpectedHeader =
    "line 1: expected REGEDIT4 or Windows Registry Editor Version 5.00 as the first line; "
    "nothing in the file is read";

// The comparison is strict about case and about anything after the header, even one blank, but
// allows blanks before it and a UTF-8 byte order mark. The header must be on the very first line,
// so an empty first line or a comment is refused. The last three rows get messages of their own
// because their likely cause can be told: the older format, UTF-16 without its mark, and
// big-endian UTF-16. Their literals with \0 need the s suffix to keep the bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Files, RegFileHeaders,
    testing::Values(
        HeaderCase{"Version5", "Windows Registry Editor Version 5.00", ""},
        HeaderCase{"Regedit4", "REGEDIT4", ""}, HeaderCase{"IndentedHeader", " \t REGEDIT4", ""},
        HeaderCase{"Utf8ByteOrderMark", "\xEF\xBB\xBFWindows Registry Editor Version 5.00", ""},
        HeaderCase{"Empty", "", kExpectedHeader},
        HeaderCase{"BlankLineFirst", "\r\nREGEDIT4", kExpectedHeader},
        HeaderCase{"CommentFirst", "; x\r\nREGEDIT4", kExpectedHeader},
        HeaderCase{"LowerCase", "regedit4", kExpectedHeader},
        HeaderCase{"TextAfterIt", "REGEDIT4 FOO", kExpectedHeader},
        HeaderCase{"TrailingBlank", "REGEDIT4 ", kExpectedHeader},
        HeaderCase{"OtherVersion", "Windows Registry Editor Version 4.00", kExpectedHeader},
        HeaderCase{"Windows31", "REGEDIT",
                   "line 1: Windows 3.1's REGEDIT format is not read; nothing in the file is "
                   "read"},
        HeaderCase{"Utf16WithoutByteOrderMark", "R\0E\0G\0"s,
                   "line 1: NUL byte in the header (a UTF-16 file needs the byte order mark FF "
                   "FE); nothing in the file is read"},
        HeaderCase{"Utf16BigEndian", "\xFE\xFF\0R\0E"s,
                   "line 1: UTF-16 big-endian (byte order mark FE FF) is not read, only "
                   "UTF-16LE (FF FE); nothing in the file is read"}),
    CaseName());

TEST(RegFileLineEnds, AreCrLfLfOrALoneCrAndCountAsRegeditCountsThem) {
    const std::vector<std::string> lines = {
        "REGEDIT4", "[HKEY_CURRENT_USER\\A]", "\"v\"=hex:01,\\", "  02", "bad line", "\"w\"=\"x\""};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string file;
        for (const std::string& line : lines) file += line + end;
        for (const std::string& bytes : {file, asUtf16(file)}) {
            const RegParseResult result = parseRegFile(bytes);
            EXPECT_THAT(messages(result),
                        ElementsAre("line 5: expected [key], \"name\"=value, @=value or a ; "
                                    "comment" +
                                    kSkipped))
                << testing::PrintToString(end);
            ASSERT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\A", "v"));
            EXPECT_EQ(valueOf(result, "HKEY_CURRENT_USER\\A", "v"), value(3, "\x01\x02"));
            EXPECT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\A", "w"));
        }
    }
    // A CR LF is one line end, but LF CR is two.
    const RegParseResult mixed = parseRegFile("REGEDIT4\r\n\n\r[HKEY_CURRENT_USER\\A]\n\rx\r\n");
    EXPECT_THAT(messages(mixed), ElementsAre("line 6: expected [key], \"name\"=value, @=value or "
                                             "a ; comment" +
                                             kSkipped));
}

struct TextFaultCase {
    const char* name;
    std::string bytes;  // a whole file
    std::vector<std::string> faults;
    RegValue v;  // of HKEY_CURRENT_USER\A, "v"
    friend void PrintTo(const TextFaultCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileTextFaults : public testing::TestWithParam<TextFaultCase> {};

TEST_P(RegFileTextFaults, AreNamedAndTheRestIsKept) {
    const RegParseResult result = parseRegFile(GetParam().bytes);
    EXPECT_EQ(messages(result), GetParam().faults);
    ASSERT_TRUE(valueOf(result, "HKEY_CURRENT_USER\\A", "v"));
    EXPECT_EQ(valueOf(result, "HKEY_CURRENT_USER\\A", "v"), GetParam().v);
}

// Takes the units as they are instead of decoding UTF-8 as asUtf16 does, so that a row can hold an
// unpaired surrogate, which valid UTF-8 cannot express and asUtf16 would stop at.
std::string utf16Units(std::u16string_view units) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegFileTextFaults,
    testing::Values(
        TextFaultCase{"InvalidUtf8IsReplaced",
                      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"caf\xE9\"\r\n",
                      {"line 3: invalid UTF-8, read as U+FFFD"},
                      sz("caf\xEF\xBF\xBD")},
        TextFaultCase{
            "NulByteSkipsItsLine",
            "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"w\"=\"a\0\"\r\n\"v\"=\"x\"\r\n"s,
            {"line 3: NUL byte (a UTF-16 file needs the byte order mark FF FE)" + kSkipped},
            sz("x")},
        TextFaultCase{"Utf16LoneSurrogateIsAQuestionMark",
                      utf16Units(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"a\xDC00\"\r\n"),
                      {"line 3: unpaired UTF-16 surrogate, read as ?"},
                      sz("a?")},
        TextFaultCase{"Utf16NulSkipsItsLine",
                      utf16Units(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"w\"=\"\0\"\r\n"
                                 u"\"v\"=\"x\"\r\n"s),
                      {"line 3: NUL character" + kSkipped},
                      sz("x")},
        TextFaultCase{"Utf16HalfACharacterAtTheEnd",
                      utf16Units(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"x\"") + "\"",
                      {"line 3: the file ends in half a UTF-16 character, which is ignored"},
                      sz("x")},
        TextFaultCase{"HexCutOffByTheEndIsKept",
                      "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:01,02,\\\r\n",
                      {"line 4: the value from line 3 goes on past the end of the file; what was "
                       "read of it is kept"},
                      value(3, "\x01\x02")}),
    CaseName());

TEST(RegFileFaults, NameTheFirstFewInLineOrderAndCountThemAll) {
    std::string file = "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n";
    for (int i = 0; i < 12; ++i) file += "bad\r\n\"v" + std::to_string(i) + "\"=\"x\"\r\n";
    const RegParseResult result = parseRegFile(file);
    ASSERT_EQ(result.faults.size(), kMaxReportedFaults);
    EXPECT_EQ(result.faultCount, 12u);
    for (std::size_t i = 0; i < result.faults.size(); ++i) {
        EXPECT_EQ(result.faults[i].line, 3 + 2 * i);
    }
    // All twelve values arrive, so reaching the limit of reported faults stops the list but not
    // the reading.
    EXPECT_EQ(result.file.findKey("HKEY_CURRENT_USER\\A")->values.size(), 12u);
}

// --- Fixtures: exports as regedit writes them, and a file edited by hand

TEST(RegFileFixtures, AVersion5ExportInUtf16LeWithEveryRootAndForm) {
    const RegParseResult result = parseRegFile(fixture("export_regedit5_utf16le.reg"));
    EXPECT_THAT(messages(result), IsEmpty());
    // Used with two endings: "\\MSINFO" makes a subkey, while " Location" makes a separate key
    // beside this one.
    const std::string tools = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools";
    EXPECT_EQ(valueOf(result, tools + "\\MSINFO", "PATH"),
              sz("C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe"));
    EXPECT_EQ(valueOf(result, tools + " Location", "MSINFO"),
              sz("C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo"));
    EXPECT_EQ(valueOf(result, tools + " Location", "Notes"), sz("line1\nline2\r\nline3"));
    EXPECT_EQ(valueOf(result, tools, "SharedFilesDir"),
              sz("C:\\Program Files\\Common Files\\Microsoft Shared\\"));
    const std::string fixtureKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Lurrin Fixture";
    EXPECT_EQ(valueOf(result, fixtureKey, ""), sz("Vorgabe f\xC3\xBCr alle"));
    EXPECT_EQ(valueOf(result, fixtureKey, "Empty"), sz(""));
    EXPECT_EQ(valueOf(result, fixtureKey, "Quoted"), sz("say \"hi\" to C:\\"));
    EXPECT_EQ(valueOf(result, fixtureKey, "Count"), value(4, "\x2A\0\0\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Flags"), value(3, "\x00\xFF\x10\x80"s));
    // Eight bytes with the lowest first: 02540BE400 in hex, which is 10,000,000,000 and so does
    // not fit in 32 bits.
    EXPECT_EQ(valueOf(result, fixtureKey, "Big"), value(11, "\x00\xE4\x0B\x54\x02\0\0\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "ExpandPath"),
              value(2, "%SystemRoot%\\system32\\msinfo32.exe\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Lines"), value(7, "eins\0zwei\0\0"s));
    // The name and the text below are split into pieces because e, c and d are hex digits and
    // would be taken into the escape before them.
    EXPECT_EQ(valueOf(result, fixtureKey,
                      "Gr\xC3\xB6\xC3\x9F"
                      "e"),
              sz("\xC3\x9Cn\xC3\xAF"
                 "c\xC3\xB8"
                 "d\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_EQ(valueOf(result, fixtureKey, "NoData"), value(0, ""));
    EXPECT_EQ(valueOf(result, "HKEY_CLASSES_ROOT\\.reg", ""), sz("regfile"));
    EXPECT_EQ(valueOf(result, "HKEY_USERS\\.DEFAULT\\Control Panel\\International", "sDecimal"),
              sz(","));
    EXPECT_EQ(valueOf(result, "HKEY_CURRENT_CONFIG\\Software\\Fonts", "LogPixels"),
              value(4, "\x60\0\0\0"s));
    EXPECT_EQ(valueOf(result, "HKEY_CURRENT_USER\\Software\\Lurrin Fixture", "Where"),
              sz("the user's"));
}

TEST(RegFileFixtures, ARegedit4ExportInTheAnsiCodePage) {
    // Paths of this export are of type 2, or plain strings with forward slashes, and the umlaut
    // and accent come from single-byte text read as UTF-8.
    const RegParseResult result = parseRegFile(fixture("export_regedit4_ansi.reg"));
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
        value(2, "/opt/System Information/msinfo32\0"s));
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"),
        sz("/opt/System Information"));
    const std::string fixtureKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Lurrin Fixture";
    EXPECT_EQ(valueOf(result, fixtureKey, ""), sz("Vorgabe f\xC3\xBCr alle"));
    EXPECT_EQ(valueOf(result, fixtureKey, "Caf\xC3\xA9"), value(2, "%HOME%/caf\xC3\xA9\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Lines"), value(7, "eins\0zwei\0\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Odd"), value(1, "ABC\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Binary"), value(3, "\x01\x02\x03\x04\x05"));
    EXPECT_EQ(valueOf(result, fixtureKey, "Short"), value(4, "\x1F\0\0\0"s));
    EXPECT_EQ(valueOf(result, fixtureKey, "Count"), value(4, "\x2A\0\0\0"s));
    EXPECT_EQ(valueOf(result, "HKEY_CURRENT_USER\\Software\\Lurrin Fixture", "Where"),
              sz("the user's"));
}

class RegFileHandEdited : public testing::TestWithParam<std::string> {};

TEST_P(RegFileHandEdited, KeepsAllButItsBadLinesAndAppliesItsDeletionsInOrder) {
    // One list of expected messages serves both files, so they have to match line for line and
    // differ in encoding alone. Nine lines are at fault, but the list ends after the first five;
    // faultCount below accounts for the rest.
    const RegParseResult result = parseRegFile(fixture(GetParam()));
    EXPECT_THAT(
        messages(result),
        ElementsAre(
            "line 4: value outside any key (none is open before the first [key] or after a "
            "[-key])" +
                kSkipped,
            "line 6: unknown escape \\W, read as W (\\\\ stands for a backslash)",
            "line 7: expected [key], \"name\"=value, @=value or a ; comment" + kSkipped,
            "line 8: the string has no closing quote (a string cannot go on to the next line)" +
                kSkipped,
            "line 9: expected dword: and 1 to 8 hex digits" + kSkipped));
    // The value and the line after its continuation, the # line, the abbreviated key, and a
    // value after a deletion.
    EXPECT_EQ(result.faultCount, 9u);

    const std::string msinfo = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    // The exact lists of names show that neither the skipped lines nor the deleted values left
    // anything behind.
    EXPECT_THAT(result.file.findKey(msinfo)->values, ElementsAre(Key("PATH")));
    EXPECT_EQ(valueOf(result, msinfo, "PATH"), sz("C:\\Program Files\\MSInfo\\msinfo32.exe"));
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"),
        sz("C:\\Program Files\\MSInfo"));
    const std::string fixtureKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Lurrin Fixture";
    EXPECT_THAT(result.file.findKey(fixtureKey)->values, ElementsAre(Key("Kept")));
    EXPECT_EQ(valueOf(result, fixtureKey, "Kept"), sz("yes"));
    // The key Sub is still there but empty, which a lookup of single values could not tell from a
    // key that is missing.
    EXPECT_THAT(result.file.findKey(fixtureKey + "\\Sub")->values, IsEmpty());
    EXPECT_EQ(valueOf(result, fixtureKey + "\\Sub\\Again", "Back"), sz("again"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, RegFileHandEdited,
                         testing::Values("hand_edited_faults_ansi.reg",
                                         "hand_edited_faults_utf16le.reg"),
                         FileName());

// The build's own registry file, configured for a folder whose name holds a quote, backslashes,
// a semicolon, blanks and a line break.
TEST(RegFileFixtures, TheConfiguredMachineRegistryHoldsAnyFolderName) {
    // Both files are read as binary, since the folder's name holds a line break that must arrive
    // unaltered. Every byte of the folder file counts as part of the name, because its whole
    // content is compared with the registry value.
    std::ifstream in(LURRIN_ODD_MACHINE_REGISTRY, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::ifstream folderFile(LURRIN_ODD_FOLDER, std::ios::binary);
    std::stringstream folder;
    folder << folderFile.rdbuf();
    // Stops the test if the folder file is missing or its name has become a plain one, as the
    // comparison would then say nothing about escaping quotes and backslashes.
    ASSERT_THAT(folder.str(), testing::HasSubstr("\"quoted\" \\back"));

    const RegParseResult result = parseRegFile(bytes.str());
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
        sz(folder.str() + "/msinfo32"));
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"),
        sz(folder.str()));
}

// --- Size

TEST(RegFileLimits, ReadsAnExportOfTensOfMegabytes) {
    // One value of 64 bytes, repeated below under a new key each time until the text reaches 40
    // MiB. The key that is looked up comes last, so it is found only if everything before it was
    // read.
    std::string data = "\"Data\"=hex:00";
    for (int i = 1; i < 64; ++i) data += ",00";
    std::string bytes = std::string(kHeader);
    for (int key = 0; bytes.size() < 40 * 1024 * 1024; ++key) {
        bytes += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\K" + std::to_string(key) + "]\r\n";
        bytes += data + "\r\n";
    }
    bytes +=
        "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
        "\"PATH\"=\"C:\\\\msinfo32.exe\"\r\n";
    const RegParseResult result = parseRegFile(bytes);
    EXPECT_THAT(messages(result), IsEmpty());
    EXPECT_EQ(
        valueOf(result, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
        sz("C:\\msinfo32.exe"));
}

TEST(RegFileLimits, LongContinuationsAndManySectionsStayLinear) {
    // Quadratic work on either would take minutes here rather than a fraction of a second.
    std::string bytes = std::string(kHeader) + kSection + "\"v\"=hex:";
    // Each turn adds one byte and a continued line, and cd below is the last byte, which gives the
    // 100,001 bytes expected at the end.
    for (int i = 0; i < 100'000; ++i) bytes += "ab,\\\n  ";
    bytes += "cd\n";
    for (int i = 0; i < 50'000; ++i) bytes += "[HKEY_CURRENT_USER\\K" + std::to_string(i) + "]\n";
    const RegParseResult result = parseRegFile(bytes);
    EXPECT_THAT(messages(result), IsEmpty());
    // Three keys for the test path, its root and SOFTWARE included, one for the HKEY_CURRENT_USER
    // root, and the 50,000 below it.
    EXPECT_EQ(result.file.keys().size(), 3 + 1 + 50'000u);
    EXPECT_EQ(valueOf(result, kTestKey, "v")->data.size(), 100'001u);
}

// A key line of that many levels below HKEY_CURRENT_USER, each name one letter.
std::string keyOfDepth(std::size_t levels) {
    // The root is not counted as a level, so a depth of 2 gives HKEY_CURRENT_USER\k\k.
    std::string path = "HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < levels; ++i) path += "\\k";
    return path;
}

TEST(RegFileLimits, AKeyPastTheRegistrysDepthIsSkippedAndNamed) {
    const std::string deepest = keyOfDepth(512);
    const RegParseResult result =
        parseRegFile(std::string(kHeader) + "[" + deepest + "]\r\n\"v\"=\"1\"\r\n[" +
                     keyOfDepth(513) + "]\r\n\"v\"=\"2\"\r\n[" + keyOfDepth(50'000) + "]\r\n");
    EXPECT_THAT(messages(result),
                ElementsAre("line 4: the key is 513 levels deep, past the 512 levels a registry "
                            "can hold; the key and the values below it are skipped",
                            "line 6: the key is 50000 levels deep, past the 512 levels a registry "
                            "can hold; the key and the values below it are skipped"));
    EXPECT_EQ(valueOf(result, deepest, "v"), sz("1"));
    EXPECT_EQ(result.file.findKey(deepest)->subKeys.size(), 0u);
    // The root and 512 levels. A refused path must not be created in part either, which the count
    // and the empty subKeys show together.
    EXPECT_EQ(result.file.keys().size(), 513u);
}

// Each fixture read keeping one key at a time: that key as the whole reading has it, the same
// faults, and of the others only the keys on the way to it.
class RegFileOnlyKeys : public testing::TestWithParam<std::string> {};

TEST_P(RegFileOnlyKeys, KeepTheKeyAsTheWholeReadingHasItAndNothingElse) {
    const std::string bytes = fixture(GetParam());
    const RegParseResult whole = parseRegFile(bytes);
    // Without this the loop below could pass having checked little or nothing, for instance when
    // the fixture could not be read.
    ASSERT_GT(whole.file.keys().size(), 3u);
    for (const auto& [path, key] : whole.file.keys()) {
        SCOPED_TRACE(path);
        const RegParseResult only = parseRegFile(bytes, {path});
        // Leaving out a key's values must not leave out checking them: faults in parts that are
        // not kept are still found, listed and counted.
        EXPECT_EQ(only.faults, whole.faults);
        EXPECT_EQ(only.faultCount, whole.faultCount);
        const RegKey* kept = only.file.findKey(path);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->values, key->values);
        // The backslashes in a path equal its levels below the root.
        // HKEY_LOCAL_MACHINE\SOFTWARE\Test has two, so three keys are expected.
        const std::size_t depth =
            static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\'));
        EXPECT_EQ(only.file.keys().size(), depth + 1);  // the root, the keys between, the key
    }
    // Asked for what the file does not have, or in another case.
    const RegParseResult none = parseRegFile(bytes, {"HKEY_LOCAL_MACHINE\\Nowhere"});
    // Asking for a key does not create it.
    EXPECT_EQ(none.file.findKey("HKEY_LOCAL_MACHINE\\Nowhere"), nullptr);
    const std::string last = whole.file.keys().back().first;
    std::string upper = last;
    // The cast to unsigned char is required, since toupper is undefined for the negative values
    // that bytes of UTF-8 text can have as plain char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(parseRegFile(bytes, {upper}).file.findKey(last), nullptr);
}

// The same files given a few bytes at a time, so that line ends, CR LF pairs and UTF-16
// characters fall across the chunks.
TEST_P(RegFileOnlyKeys, ReadInChunksOfAnySizeAsWhole) {
    // Starts with a line end in case the fixture has none after its last line, and finishes with a
    // lone CR. When that CR arrives the parser cannot know whether an LF will follow, so it has to
    // settle the matter when the input ends.
    const std::string end = "\r\n[HKEY_CURRENT_USER\\End]\r\n\"v\"=\"z\"\r";
    const bool utf16 = GetParam().find("utf16") != std::string::npos;
    // The two bytes removed are the byte order mark, which the UTF-16 fixture already has at its
    // start; a second one in the middle would be a character of the text.
    const std::string bytes = fixture(GetParam()) + (utf16 ? asUtf16(end).substr(2) : end);
    const RegParseResult whole = parseRegFile(bytes);
    const std::string last = "HKEY_CURRENT_USER\\End";
    // With one byte at a time every CR LF pair and UTF-16 unit is split. Odd sizes such as 3 and 5
    // split units at changing places, and 64 puts several short lines into one chunk.
    for (const std::size_t size : {1u, 2u, 3u, 5u, 64u}) {
        SCOPED_TRACE(size);
        std::size_t at = 0;
        const RegParseResult chunked = parseRegFile(
            [&] {
                // Gives the next piece on each call. The last piece may be shorter, and `at` grows
                // by its real length, so it stops exactly at the end, where substr returns an
                // empty view and does not throw. That empty chunk tells the parser that the input
                // is over. The views point into bytes, which outlives the call.
                const std::string_view chunk = std::string_view(bytes).substr(at, size);
                at += chunk.size();
                return chunk;
            },
            {last});
        EXPECT_EQ(chunked.faults, whole.faults);
        EXPECT_EQ(chunked.faultCount, whole.faultCount);
        ASSERT_NE(chunked.file.findKey(last), nullptr);
        EXPECT_EQ(chunked.file.findKey(last)->values, whole.file.findKey(last)->values);
        EXPECT_EQ(valueOf(chunked, last, "v"), sz("z"));
    }
}

// FileName would call two of these files Ansi and two Utf16Le, and gtest rejects duplicates. The
// name is made from the file's own instead, up to the dot and without underscores, for example
// exportregedit4ansi.
INSTANTIATE_TEST_SUITE_P(Fixtures, RegFileOnlyKeys,
                         testing::Values("export_regedit5_utf16le.reg", "export_regedit4_ansi.reg",
                                         "hand_edited_faults_ansi.reg",
                                         "hand_edited_faults_utf16le.reg"),
                         [](const testing::TestParamInfo<std::string>& row) {
                             std::string name;
                             for (const char c : row.param.substr(0, row.param.find('.'))) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

TEST(RegFileLimits, EveryTruncationKeepsItsFaultsWithinTheFile) {
    // The text holds an escape, a continued hex list, a dword and a deletion, so that the cuts
    // below fall inside each of these forms. It has seven lines, and the end of the last one opens
    // an empty eighth.
    const std::string whole = std::string(kHeader) + kSection +
                              "\"a\"=\"x\\\\y\"\r\n\"b\"=hex(7):61,00,\\\r\n  00,00\r\n"
                              "@=dword:00000002\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n";
    for (const std::string& file : {whole, asUtf16(whole)}) {
        // Starts with an empty file and ends with the complete one. For the UTF-16 copy, odd sizes
        // cut a character in half, and size 1 cuts the byte order mark itself.
        for (std::size_t size = 0; size <= file.size(); ++size) {
            const RegParseResult result = parseRegFile(std::string_view(file).substr(0, size));
            for (const RegFault& fault : result.faults) {
                EXPECT_GE(fault.line, 1u) << size;
                // The limit is 8 rather than 7 because a fault at the end of the complete file may
                // name the empty line after the last line end.
                EXPECT_LE(fault.line, 8u) << size;
            }
        }
    }
}

}  // namespace
}  // namespace lurrin::platform
