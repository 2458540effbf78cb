#include "text/html_escape.h"

#include <gtest/gtest.h>

#include "escape_paths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace lurrin {
namespace {

std::u16string_view entityOf(char16_t c) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'"':
            return u"&quot;";
        case u'<':
            return u"&lt;";
        default:
            return u"&gt;";
    }
}

bool isSpecial(char16_t c) {
    return c == u'&' || c == u'"' || c == u'<' || c == u'>';
}

// Escapes `text` with `path` into a buffer of exactly escapedSize units followed by a guard,
// and checks that the count and the writing agree and that nothing is written past the end.
// The text itself ends where its heap block ends, so that AddressSanitizer sees a read past it.
std::u16string escapedThroughBuffer(std::u16string_view text, EscapePath path) {
    const auto in = std::make_unique<char16_t[]>(text.size());
    std::copy(text.begin(), text.end(), in.get());
    const std::u16string_view placed(in.get(), text.size());

    constexpr std::size_t kGuard = 64;
    constexpr char16_t kUntouched = 0xBEEF;
    const std::size_t size = escapedSize(placed, path);
    std::vector<char16_t> out(size + kGuard, kUntouched);
    const char16_t* const end = writeEscaped(out.data(), placed, path);
    EXPECT_EQ(end - out.data(), static_cast<std::ptrdiff_t>(size)) << "written against counted";
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(size), out.end(),
                            [](char16_t c) { return c == kUntouched; }))
        << "written past the escaped text";
    return std::u16string(out.data(), size);
}

TEST(EscapePaths, TheFastestIsTheWidestThisProcessorHas) {
    // If the processor were asked wrongly, the vector paths' tests would all skip and pass.
    EXPECT_TRUE(canRun(EscapePath::Plain));
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    EXPECT_TRUE(canRun(EscapePath::Sse2));
    EXPECT_EQ(canRun(EscapePath::Avx2), __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(fastestEscapePath(),
              __builtin_cpu_supports("avx2") ? EscapePath::Avx2 : EscapePath::Sse2);
#endif
}

struct EscapeCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
    friend void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }
};

const EscapeCase kCases[] = {
    {"Empty", u"", u""},
    {"PlainTextUntouched", u"  My Page \u00e9\U0001F600 ", u"  My Page \u00e9\U0001F600 "},
    {"DoubleQuote", u"say \"hi\"", u"say &quot;hi&quot;"},
    {"Ampersand", u"Tom & Jerry", u"Tom &amp; Jerry"},
    {"AngleBrackets", u"<b>", u"&lt;b&gt;"},
    {"EntityIsNotEscapedTwice", u"&amp;", u"&amp;amp;"},
    {"SingleQuoteAndTabKept", u"it's\t", u"it's\t"},
    {"OnlySpecials", u"&\"<>", u"&amp;&quot;&lt;&gt;"},
    // Longer than the widest group, so that the vector loops run and then the tail.
    {"SpecialsAtGroupEdges",
     u"&234567890123456\"8901234567890<2345678901234567890123456789012>&\"<>&\"<>",
     u"&amp;234567890123456&quot;8901234567890&lt;2345678901234567890123456789012&gt;"
     u"&amp;&quot;&lt;&gt;&amp;&quot;&lt;&gt;"},
    // Units whose low byte is a special one, or whose bits are one away from it.
    {"NearMissesUntouched",
     u"\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?"
     u"\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?",
     u"\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?"
     u"\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?\u0126\u0122\u013c\u013e\uff26\u2026$*6.4:=?"},
    {"LoneSurrogatesKept",
     u"\xd800&\xdfff\"\xdbff\xdc00<\xd83d\xde00>\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800"
     u"\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800&",
     u"\xd800&amp;\xdfff&quot;\xdbff\xdc00&lt;\xd83d\xde00&gt;\xd800\xd800\xd800\xd800\xd800"
     u"\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800\xd800"
     u"\xd800\xd800\xd800&amp;"},
};

struct PathAndCaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return std::string(nameOf(std::get<0>(row.param))) + "_" + std::get<1>(row.param).name;
    }
};

class EscapeTable : public testing::TestWithParam<std::tuple<EscapePath, EscapeCase>> {};

TEST_P(EscapeTable, GivesWhatTheBrowserShouldShow) {
    const auto& [path, row] = GetParam();
    SKIP_UNLESS_RUNS(path);
    EXPECT_EQ(escapeAttributeForReference(row.input), row.expected);
    EXPECT_EQ(escapeAttribute(row.input, path), row.expected);
    EXPECT_EQ(escapedThroughBuffer(row.input, path), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, EscapeTable,
                         testing::Combine(testing::ValuesIn(kEscapePaths),
                                          testing::ValuesIn(kCases)),
                         PathAndCaseName());

class EscapeLongText : public testing::TestWithParam<EscapePath> {
protected:
    void SetUp() override { SKIP_UNLESS_RUNS(GetParam()); }
};

TEST_P(EscapeLongText, FindsEachSpecialCharacterWhereverItStands) {
    // Long text is looked at in groups of 16 or 32 units; a character at a group's edge, or in
    // the last units after the groups, must not slip through, and each of the four must get its
    // own entity there.
    for (const char16_t special : std::u16string_view(u"&\"<>")) {
        for (std::size_t length :
             {1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 300u}) {
            for (std::size_t at = 0; at < length; ++at) {
                std::u16string text(length, u'a');
                text[at] = special;
                const std::u16string expected = std::u16string(at, u'a') +
                                                std::u16string(entityOf(special)) +
                                                std::u16string(length - at - 1, u'a');
                ASSERT_EQ(escapedThroughBuffer(text, GetParam()), expected)
                    << "length " << length << " at " << at << " character " << char(special);
            }
        }
    }
}

TEST_P(EscapeLongText, EscapesCrowdsOfSpecialCharacters) {
    // Several specials in one group, side by side or a few apart, in every mix of kinds.
    const std::u16string_view pattern = u"&\"<>a&&b\"\"<c>>d<&e\">f&g";
    for (std::size_t length : {40u, 64u, 100u, 257u, 1000u}) {
        std::u16string text;
        std::u16string expected;
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t c = pattern[(i * 7 + i / 5) % pattern.size()];
            text += c;
            if (isSpecial(c)) {
                expected += entityOf(c);
            } else {
                expected += c;
            }
        }
        ASSERT_EQ(escapedThroughBuffer(text, GetParam()), expected) << "length " << length;
    }
}

TEST_P(EscapeLongText, CountsPastWhereAByteTallyWouldOverflow) {
    // The vector paths tally each kind per byte lane and must sum the lanes before one of them
    // passes 255: here every lane sees far more of each kind than that.
    for (const char16_t special : std::u16string_view(u"&\"<>")) {
        const std::u16string text(300 * 32 + 5, special);
        EXPECT_EQ(escapedSize(text, GetParam()), text.size() * entityOf(special).size())
            << char(special);
    }
}

// Random text drawn mostly from the characters that matter here: the four specials, units a
// bit or a byte away from them, surrogates alone and in pairs, and plain letters.
std::u16string randomText(std::mt19937& random, std::size_t length, unsigned specialsPerMille) {
    static constexpr std::u16string_view kSpecials = u"&\"<>";
    static constexpr std::u16string_view kOthers =
        u"aZ0 \t$*6.4:=?\u0000\u00ff\u0100\u0122\u0126\u013c\u013e\u2026\uff26\uffff"
        u"\xd800\xdbff\xdc00\xdfff";
    std::uniform_int_distribution<unsigned> perMille(0, 999);
    std::uniform_int_distribution<std::size_t> pick(0, 1000);
    std::u16string text;
    while (text.size() < length) {
        if (perMille(random) < specialsPerMille) {
            text += kSpecials[pick(random) % kSpecials.size()];
        } else if (perMille(random) < 30) {
            text += u"\xd83d\xde00";  // a pair, split when it ends up last
        } else {
            text += kOthers[pick(random) % kOthers.size()];
        }
    }
    text.resize(length);
    return text;
}

TEST_P(EscapeLongText, AgreesWithTheReferenceOnRandomText) {
    std::vector<std::size_t> lengths;
    for (std::size_t tail = 0; tail < 64; ++tail) lengths.push_back(tail);
    // Around the group widths' multiples, a piece of appending, and a page of 4 KiB.
    for (const std::size_t edge : {96u, 128u, 256u, 1024u, 2048u, 4096u, 8192u}) {
        for (std::size_t delta = 0; delta <= 34; ++delta) {
            lengths.push_back(edge - 17 + delta);
        }
    }
    lengths.push_back(100000);
    std::mt19937 random(20261230);
    for (const std::size_t length : lengths) {
        for (const unsigned specialsPerMille : {0u, 10u, 150u, 600u, 1000u}) {
            const std::u16string text = randomText(random, length, specialsPerMille);
            const std::u16string expected = escapeAttributeForReference(text);
            ASSERT_EQ(escapedThroughBuffer(text, GetParam()), expected)
                << "length " << length << ", specials per mille " << specialsPerMille;
            std::u16string appended = u"x";
            appendEscaped(appended, text, expected.size(), GetParam());
            ASSERT_EQ(appended, u"x" + expected)
                << "appended, length " << length << ", specials per mille " << specialsPerMille;
        }
    }
}

TEST_P(EscapeLongText, JoinsPiecesAsTheReferenceDoes) {
    // Escaped and raw pieces with specials in both, empty ones, and more pieces than the join
    // keeps the sizes of on its stack.
    std::mt19937 random(20261231);
    for (const std::size_t count : {0u, 1u, 7u, 16u, 17u, 40u}) {
        std::vector<std::u16string> texts;
        std::u16string expected;
        for (std::size_t i = 0; i < count; ++i) {
            texts.push_back(randomText(random, (i * 37) % 150, 150));
            expected += i % 3 == 1 ? texts.back() : escapeAttributeForReference(texts.back());
        }
        std::vector<TextPiece> pieces;
        for (std::size_t i = 0; i < count; ++i) pieces.push_back({texts[i], i % 3 != 1});
        EXPECT_EQ(joinPieces(pieces, GetParam()), expected) << count << " pieces";
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EscapeLongText, testing::ValuesIn(kEscapePaths), EscapePathName());

}  // namespace
}  // namespace lurrin
