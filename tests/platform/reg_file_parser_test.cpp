#include "platform/linux/reg_file_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iomanip>
#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"

namespace lurrin::platform {

void PrintTo(const RegValue& value, std::ostream* out) {
    *out << "type " << value.type << " [";
    for (const std::uint8_t byte : value.data) {
        *out << ' ' << std::hex << std::setw(2) << std::setfill('0') << unsigned{byte} << std::dec;
    }
    *out << " ]";
}

namespace {

using namespace std::string_literals;

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\r\n";
const std::string kTestKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Test";
const std::string kSection = "\r\n[" + kTestKey + "]\r\n";

RegValue value(std::uint32_t type, std::string_view bytes) {
    return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::string utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The parsed file, or a failure naming the parser's complaint.
std::optional<RegFile> parsed(std::string_view bytes) {
    RegParseResult result = parseRegFile(bytes);
    if (const auto* error = std::get_if<RegParseError>(&result)) {
        ADD_FAILURE() << "parse failed: " << error->message();
        return std::nullopt;
    }
    return std::get<RegFile>(std::move(result));
}

std::string errorOf(std::string_view bytes) {
    const RegParseResult result = parseRegFile(bytes);
    const auto* error = std::get_if<RegParseError>(&result);
    return error ? error->message() : "(parsed)";
}

struct ValueCase {
    const char* name;
    std::string lines;  // below [HKEY_LOCAL_MACHINE\SOFTWARE\Test]
    std::string valueName;
    RegValue expected;
    friend void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileValues : public testing::TestWithParam<ValueCase> {};

TEST_P(RegFileValues, AreStoredAsTheAnsiFunctionsReturnThem) {
    const std::optional<RegFile> file =
        parsed(std::string(kHeader) + kSection + GetParam().lines + "\r\n");
    ASSERT_TRUE(file);
    const RegKey* key = file->findKey(kTestKey);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values.size(), 1u);
    const RegValue* found = key->findValue(GetParam().valueName);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RegFileValues,
    testing::Values(
        ValueCase{"String", R"("v"="C:\\Program Files\\msinfo32.exe")", "v",
                  value(1, "C:\\Program Files\\msinfo32.exe\0"s)},
        ValueCase{"StringWithQuotes", R"("v"="say \"hi\"")", "v", value(1, "say \"hi\"\0"s)},
        ValueCase{"EmptyStringIsOneNul", R"("v"="")", "v", value(1, "\0"s)},
        ValueCase{"NonAsciiString", "\"v\"=\"caf\xC3\xA9 \xE2\x82\xAC\"", "v",
                  value(1, "caf\xC3\xA9 \xE2\x82\xAC\0"s)},
        ValueCase{"DefaultValue", R"(@="d")", "", value(1, "d\0"s)},
        ValueCase{"EscapedName", R"("a\\b \"c\""="x")", "a\\b \"c\"", value(1, "x\0"s)},
        ValueCase{"SpacesAroundTheEqualsSign", R"("v" = "x")", "v", value(1, "x\0"s)},
        ValueCase{"DwordLittleEndian", R"("v"=dword:0000001f)", "v", value(4, "\x1F\0\0\0"s)},
        ValueCase{"DwordUpperCase", R"("v"=dword:DEADBEEF)", "v", value(4, "\xEF\xBE\xAD\xDE")},
        ValueCase{"Binary", R"("v"=hex:de,ad,BE,ef)", "v", value(3, "\xDE\xAD\xBE\xEF")},
        ValueCase{"EmptyBinary", R"("v"=hex:)", "v", value(3, "")},
        ValueCase{"ExpandStringFromUtf16", R"("v"=hex(2):25,00,41,00,25,00,00,00)", "v",
                  value(2, "%A%\0"s)},
        ValueCase{"ExpandStringNonAscii", R"("v"=hex(2):e9,00,ac,20,3d,d8,00,de,00,00)", "v",
                  value(2, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0"s)},
        ValueCase{"MultiStringKeepsEveryNul", R"("v"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00)",
                  "v", value(7, "a\0bc\0\0"s)},
        ValueCase{"QwordRaw", R"("v"=hex(b):01,02,03,04,05,06,07,08)", "v",
                  value(11, "\x01\x02\x03\x04\x05\x06\x07\x08")},
        ValueCase{"HexStringFromUtf16", R"("v"=hex(1):41,00,00,00)", "v", value(1, "A\0"s)},
        ValueCase{"HexStringOfZeroBytes", R"("v"=hex(1):)", "v", value(1, "")},
        ValueCase{"OtherTypeRaw", R"("v"=hex(0):ff,00)", "v", value(0, "\xFF\0"s)},
        ValueCase{"ContinuedBinary", "\"v\"=hex:01,02,\\\r\n  03,04,\\\r\n\t05", "v",
                  value(3, "\x01\x02\x03\x04\x05")},
        ValueCase{"ContinuedMultiString", "\"v\"=hex(7):61,00,00,00,\\\r\n  62,00,00,00,00,00", "v",
                  value(7, "a\0b\0\0"s)},
        ValueCase{"LaterDuplicateWins", "\"v\"=\"old\"\r\n\"V\"=dword:00000001", "v",
                  value(4, "\x01\0\0\0"s)}),
    CaseName());

struct ErrorCase {
    const char* name;
    std::string bytes;  // the whole file
    std::string message;
    friend void PrintTo(const ErrorCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RegFileErrors, NameTheLineAndTheFault) {
    EXPECT_EQ(errorOf(GetParam().bytes), GetParam().message);
}

const std::string kOk = std::string(kHeader) + kSection;  // a section begins on line 3
const std::string kExpectedHeader = "expected \"Windows Registry Editor Version 5.00\"";

INSTANTIATE_TEST_SUITE_P(
    Files, RegFileErrors,
    testing::Values(
        ErrorCase{"EmptyFile", "", "line 1: " + kExpectedHeader},
        ErrorCase{"HeaderMissing", "[HKEY_LOCAL_MACHINE\\A]\r\n", "line 1: " + kExpectedHeader},
        ErrorCase{"Regedit4Header", "REGEDIT4\r\n", "line 1: " + kExpectedHeader},
        ErrorCase{"HeaderAfterBlankLines", "\r\n  \r\nWindows Registry Editor Version 4.00\r\n",
                  "line 3: " + kExpectedHeader},
        ErrorCase{"CommentBeforeHeader", "; x\r\n" + std::string(kHeader),
                  "line 1: " + kExpectedHeader},
        ErrorCase{"IndentedHeader", " " + std::string(kHeader), "line 1: " + kExpectedHeader},
        ErrorCase{"MalformedValueLine",
                  kOk + "\"a\"=\"1\"\r\n; note\r\n\r\nname=value\r\n\"b\"=\"2\"\r\n",
                  "line 7: expected \"name\"=value"},
        ErrorCase{"NameWithoutEquals", kOk + "\"v\" \"x\"", "line 4: expected \"name\"=value"},
        ErrorCase{"UnterminatedName", kOk + "\"v=\"x", "line 4: expected \"name\"=value"},
        ErrorCase{"ValueBeforeAnySection", std::string(kHeader) + "\"v\"=\"x\"",
                  "line 2: value before any [key]"},
        ErrorCase{"TextBeforeAnySection", std::string(kHeader) + "v=x", "line 2: expected [key]"},
        ErrorCase{"DeletedKey", kOk + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]",
                  "line 4: deleting a key is not supported"},
        ErrorCase{"DeletedValue", kOk + "\"v\"=-", "line 4: deleting a value is not supported"},
        ErrorCase{"UnclosedSection", kOk + "[HKEY_LOCAL_MACHINE\\A",
                  "line 4: expected ] at the end of the line"},
        ErrorCase{"OtherRoot", kOk + "[HKEY_CLASSES_ROOT\\A]",
                  "line 4: unknown root key; expected HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER"},
        ErrorCase{"EmptyKeyName", kOk + "[HKEY_LOCAL_MACHINE\\A\\\\B]",
                  "line 4: empty key name in the path"},
        ErrorCase{"TrailingBackslashInPath", kOk + "[HKEY_LOCAL_MACHINE\\A\\]",
                  "line 4: empty key name in the path"},
        ErrorCase{"UnterminatedString", kOk + "\"v\"=\"x", "line 4: unterminated string"},
        ErrorCase{"SingleBackslashInString", kOk + R"("v"="C:\Windows")",
                  "line 4: unknown escape in a string; write \\\\ for \\"},
        ErrorCase{"TextAfterString", kOk + R"("v"="x" y)",
                  "line 4: unexpected text after the string"},
        ErrorCase{"ShortDword", kOk + "\"v\"=dword:1f", "line 4: expected dword:<8 hex digits>"},
        ErrorCase{"LongDword", kOk + "\"v\"=dword:000000001",
                  "line 4: expected dword:<8 hex digits>"},
        ErrorCase{"DwordNotHex", kOk + "\"v\"=dword:0000001g",
                  "line 4: expected dword:<8 hex digits>"},
        ErrorCase{"OneDigitByte", kOk + "\"v\"=hex:1,02",
                  "line 4: expected two hex digits for each byte"},
        ErrorCase{"TrailingComma", kOk + "\"v\"=hex:01,",
                  "line 4: expected two hex digits for each byte"},
        ErrorCase{"BadHexType", kOk + "\"v\"=hex(zz):00", "line 4: expected hex(<type in hex>):"},
        ErrorCase{"HexTypeTooLong", kOk + "\"v\"=hex(100000000):00",
                  "line 4: expected hex(<type in hex>):"},
        ErrorCase{"OddUtf16StringData", kOk + "\"v\"=hex(2):41,00,42",
                  "line 4: odd number of bytes in UTF-16 string data"},
        ErrorCase{"UnpairedSurrogateInData", kOk + "\"v\"=hex(7):3d,d8,00,00",
                  "line 4: unpaired UTF-16 surrogate string data"},
        ErrorCase{"ContinuesPastTheEnd", kOk + "\"v\"=hex:01,\\",
                  "line 4: the value continues past the end of the file"},
        ErrorCase{"ContinuationErrorNamesTheFirstLine", kOk + "\"v\"=hex:01,\\\r\n  0x,02",
                  "line 4: expected two hex digits for each byte"},
        ErrorCase{"UnknownValueForm", kOk + "\"v\"=str:x",
                  "line 4: expected \"string\", dword:, hex: or hex(<type>): after ="},
        ErrorCase{"InvalidUtf8", kOk + "\"v\"=\"\xC3\x28\"", "line 4: invalid UTF-8"},
        ErrorCase{"OverlongUtf8", kOk + "\"v\"=\"\xC0\xAF\"", "line 4: invalid UTF-8"},
        ErrorCase{"EncodedSurrogateUtf8", kOk + "\"v\"=\"\xED\xA0\x80\"", "line 4: invalid UTF-8"},
        ErrorCase{"TruncatedUtf8AtTheEnd", kOk + "\xE2\x82", "line 4: invalid UTF-8"},
        ErrorCase{"Utf16WithoutByteOrderMark", utf16Le(u"Windows").substr(2),
                  "line 1: NUL byte; UTF-16 needs the byte order mark FF FE"},
        ErrorCase{"Utf16BigEndian", "\xFE\xFF\0W"s,
                  "line 1: UTF-16 must be little-endian, with the byte order mark FF FE"},
        ErrorCase{"Utf16OddByteCount",
                  utf16Le(u"Windows Registry Editor Version 5.00\r\n\r\n") + "[",
                  "line 3: odd number of bytes in UTF-16 text"},
        ErrorCase{"Utf16UnpairedSurrogate", utf16Le(u"W\r\n\xDC00"),
                  "line 2: unpaired UTF-16 surrogate text"},
        ErrorCase{"Utf16Nul", utf16Le(std::u16string(u"W\r\nx\0"s)), "line 2: NUL character"}),
    CaseName());

struct EncodingCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const EncodingCase& row, std::ostream* out) { *out << row.name; }
};

class RegFileEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(RegFileEncodings, GiveTheSameUtf8Values) {
    const std::optional<RegFile> file = parsed(GetParam().bytes);
    ASSERT_TRUE(file);
    const RegKey* key = file->findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xC3\xA9");
    ASSERT_NE(key, nullptr);
    const RegValue* found = key->findValue(
        "Gr\xC3\xB6\xC3\x9F"
        "e");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value(1, "\xE2\x82\xAC \xF0\x9F\x98\x80\0"s));
}

const std::u16string kEncodedText =
    u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\u00e9]\r\n"
    u"\"Gr\u00f6\u00dfe\"=\"\u20ac \U0001F600\"\r\n";
const std::string kEncodedUtf8 =
    "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xC3\xA9]\n"
    "\"Gr\xC3\xB6\xC3\x9F"
    "e\"=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"\n";

INSTANTIATE_TEST_SUITE_P(
    Files, RegFileEncodings,
    testing::Values(EncodingCase{"Utf8", kEncodedUtf8},
                    EncodingCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + kEncodedUtf8},
                    EncodingCase{"Utf16LeWithByteOrderMark", utf16Le(kEncodedText)}),
    CaseName());

TEST(RegFileNames, MatchIgnoringCaseAndOnlyThen) {
    const std::optional<RegFile> file =
        parsed(std::string(kHeader) +
               "[HKLM\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
               "\"Path\"=\"x\"\r\n"
               "[hkey_current_user\\Software]\r\n");
    ASSERT_TRUE(file);
    const RegKey* key =
        file->findKey("hkey_local_machine\\software\\MICROSOFT\\shared tools\\msinfo");
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->findValue("PATH"), nullptr);
    EXPECT_NE(key->findValue("path"), nullptr);
    EXPECT_EQ(key->findValue("Paths"), nullptr);
    EXPECT_EQ(key->findValue(""), nullptr);
    EXPECT_EQ(file->findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools"), nullptr);
    EXPECT_EQ(file->findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared_Tools\\MSINFO"),
              nullptr);
    // The abbreviated roots are stored under their full names.
    EXPECT_THAT(file->keys,
                testing::ElementsAre(testing::Key("HKEY_CURRENT_USER\\Software"),
                                     testing::Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                                  "Tools\\MSINFO")));
}

TEST(RegFileNames, FoldOnlyAsciiLetters) {
    const std::optional<RegFile> file =
        parsed(std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\\xC3\xA9]\r\n\"[\"=\"x\"\r\n");
    ASSERT_TRUE(file);
    EXPECT_NE(file->findKey("HKEY_LOCAL_MACHINE\\\xC3\xA9"), nullptr);
    EXPECT_EQ(file->findKey("HKEY_LOCAL_MACHINE\\\xC3\x89"), nullptr);  // É is not folded
    const RegKey* key = file->findKey("HKEY_LOCAL_MACHINE\\\xC3\xA9");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->findValue("{"), nullptr);  // '[' and '{' differ by the case bit, not by case
}

TEST(RegFileLayout, SkipsCommentsBlankLinesAndTrailingSpaceAndMergesRepeatedSections) {
    const std::optional<RegFile> file = parsed(
        "\r\n\r\nWindows Registry Editor Version 5.00 \t\r\n"
        "; a comment\r\n"
        "\r\n"
        "   \t\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]  \r\n"
        "  ; an indented comment with \"v\"=- in it\r\n"
        "\"one\"=dword:00000001\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty]\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n"
        "  \"two\"=\"2\"   \n");
    ASSERT_TRUE(file);
    EXPECT_THAT(file->keys,
                testing::ElementsAre(testing::Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\A"),
                                     testing::Key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty")));
    const RegKey& key = file->keys.begin()->second;
    EXPECT_THAT(key.values, testing::ElementsAre(testing::Key("one"), testing::Key("two")));
    EXPECT_EQ(*key.findValue("two"), value(1, "2\0"s));
}

TEST(RegFileLimits, RefusesFilesOver16MiB) {
    const std::string start = kOk + "\"v\"=\"";
    std::string bytes = start;
    bytes.resize(kMaxRegFileSize - 2, 'x');
    bytes += "\"\n";
    const std::optional<RegFile> largest = parsed(bytes);
    ASSERT_TRUE(largest);
    const std::size_t characters = kMaxRegFileSize - 2 - start.size();
    EXPECT_EQ(largest->findKey(kTestKey)->findValue("v")->data.size(), characters + 1);

    bytes += ' ';
    EXPECT_EQ(errorOf(bytes), "the file is larger than 16 MiB");
}

TEST(RegFileLimits, LongContinuationsAndManySectionsStayLinear) {
    // Quadratic work on either would take minutes here rather than a fraction of a second.
    std::string bytes = kOk + "\"v\"=hex:";
    for (int i = 0; i < 100'000; ++i) bytes += "ab,\\\n  ";
    bytes += "cd\n";
    for (int i = 0; i < 50'000; ++i) bytes += "[HKCU\\K" + std::to_string(i) + "]\n";
    const std::optional<RegFile> file = parsed(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->keys.size(), 50'001u);
    EXPECT_EQ(file->findKey(kTestKey)->findValue("v")->data.size(), 100'001u);
}

TEST(RegFileLimits, EveryTruncationParsesOrNamesALineWithinTheFile) {
    const std::string whole = std::string(kHeader) + kSection +
                              "\"a\"=\"x\\\\y\"\r\n\"b\"=hex(7):61,00,\\\r\n  00,00\r\n"
                              "@=dword:00000002\r\n";
    const std::string utf16 = utf16Le(u"Windows Registry Editor Version 5.00\r\n[HKCU\\A]\r\n");
    for (const std::string& file : {whole, utf16}) {
        for (std::size_t size = 0; size <= file.size(); ++size) {
            const RegParseResult result = parseRegFile(std::string_view(file).substr(0, size));
            if (const auto* error = std::get_if<RegParseError>(&result)) {
                EXPECT_GE(error->line, 1u) << size;
                EXPECT_LE(error->line, 7u) << size;
            }
        }
    }
}

}  // namespace
}  // namespace lurrin::platform
