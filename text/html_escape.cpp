#include "text/html_escape.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// The vector paths are compiled where the compiler can give them; which of them runs is asked of
// the processor when the program runs.
#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
#define LURRIN_SSE2
#endif
#if defined(LURRIN_SSE2) && defined(__GNUC__)
#define LURRIN_AVX2
#endif

namespace lurrin {

namespace {

// '"' and '&' differ only in bit 2, '<' and '>' only in bit 1: two tests find all four.
constexpr bool isSpecial(char16_t c) {
    return ((c | 0x04) == u'&') | ((c | 0x02) == u'>');
}

// The entities by kind: ampersand, quote, less-than, greater-than.
constexpr std::array<std::u16string_view, 4> kEntities{u"&amp;", u"&quot;", u"&lt;", u"&gt;"};

constexpr std::size_t kindOf(char16_t c) {
    switch (c) {
        case u'&':
            return 0;
        case u'"':
            return 1;
        case u'<':
            return 2;
        default:
            return 3;
    }
}

constexpr std::size_t growthOf(char16_t c) {
    return kEntities[kindOf(c)].size() - 1;
}

char16_t* write(char16_t* out, std::u16string_view text) {
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return out + text.size();
}

// One unit at a time: the few units after the vector loops, and all of it without vectors.
std::size_t growthFrom(std::u16string_view text, std::size_t at) {
    std::size_t growth = 0;
    for (; at < text.size(); ++at) {
        if (isSpecial(text[at])) growth += growthOf(text[at]);
    }
    return growth;
}

char16_t* writeEscapedFrom(char16_t* out, std::u16string_view text, std::size_t at) {
    for (; at < text.size(); ++at) {
        if (isSpecial(text[at])) {
            out = write(out, kEntities[kindOf(text[at])]);
        } else {
            *out++ = text[at];
        }
    }
    return out;
}

// Counting runs without a branch on the text: each kind of special is tallied per byte lane, a
// matching byte being -1, and the tallies are summed before a lane could pass 255.
//
// Writing stores a group of units as they are and then looks at it. Up to the first special
// unit they stay; its entity goes over the rest, the group's units after the special are
// stored again behind the entity, and so on for each special in the group. Whatever a store
// leaves past where the text has got to, a later store writes again, so no write reaches past
// the escaped text; the loops stop while a whole group of text is still ahead, so that no read
// reaches past the text either.
#if defined(LURRIN_SSE2)

// Each entity as eight units, so that one move stores it.
struct EntityUnits {
    std::array<std::array<char16_t, 8>, 4> units{};
    constexpr EntityUnits() {
        for (std::size_t kind = 0; kind < kEntities.size(); ++kind) {
            for (std::size_t i = 0; i < kEntities[kind].size(); ++i) {
                units[kind][i] = kEntities[kind][i];
            }
        }
    }
};
constexpr EntityUnits kEntityUnits;

// Where in a group each kind of special stands, one bit per unit.
struct Specials {
    std::uint32_t quotes = 0;
    std::uint32_t less = 0;
    std::uint32_t greater = 0;
    std::uint32_t all = 0;
};

// Puts in the entity of the special at `at` of a group and returns where the group's unit
// after it goes. The kind comes from the masks rather than from the text, so that where the
// next store goes waits on no load.
char16_t* putEntity(char16_t* out, const Specials& specials, std::size_t at) {
    const std::size_t quote = (specials.quotes >> at) & 1;
    const std::size_t less = (specials.less >> at) & 1;
    const std::size_t greater = (specials.greater >> at) & 1;
    std::memcpy(out, kEntityUnits.units[quote + 2 * less + 3 * greater].data(),
                sizeof kEntityUnits.units[0]);
    return out + 5 + quote - less - greater;  // &amp; &quot; &lt; &gt;
}

__m128i load(const char16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void store(char16_t* at, __m128i units) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), units);
}

// Sixteen units as bytes. A unit above 0xff becomes 0x00 or 0xff, and neither is special.
__m128i asBytes(__m128i low, __m128i high) {
    return _mm_packus_epi16(low, high);
}

__m128i bytesEqual(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

std::uint32_t maskOf(__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
}

__m128i specialBytes(__m128i bytes) {
    return _mm_or_si128(bytesEqual(_mm_or_si128(bytes, _mm_set1_epi8(0x04)), '&'),
                        bytesEqual(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), '>'));
}

std::uint32_t specialMask(const char16_t* at) {
    return maskOf(specialBytes(asBytes(load(at), load(at + 8))));
}

// Whether a unit from `from` on may be special, for the last 32 at most: looked at with the
// vectors that end where the text ends, so that the few units left after a loop cost no more
// than a group. A text too short for that says yes, and is looked at unit by unit.
bool mayHaveSpecialsFrom(std::u16string_view text, std::size_t from) {
    const std::size_t rest = text.size() - from;
    const char16_t* const end = text.data() + text.size();
    if (rest == 0) return false;
    if (rest <= 16 && text.size() >= 16) return (specialMask(end - 16) >> (16 - rest)) != 0;
    if (rest <= 32 && text.size() >= 32) {
        const std::uint32_t mask = specialMask(end - 32) | (specialMask(end - 16) << 16);
        return (mask >> (32 - rest)) != 0;
    }
    return true;
}

// The sum of the bytes of `counts`.
std::size_t sumOf(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}

std::size_t growthFromSse2(std::u16string_view text, std::size_t at) {
    const char16_t* const data = text.data();
    std::size_t growth = 0;
    while (at + 16 <= text.size()) {
        __m128i ampersands = _mm_setzero_si128();
        __m128i quotes = _mm_setzero_si128();
        __m128i angles = _mm_setzero_si128();
        for (int round = 0; round < 255 && at + 16 <= text.size(); ++round, at += 16) {
            const __m128i bytes = asBytes(load(data + at), load(data + at + 8));
            ampersands = _mm_sub_epi8(ampersands, bytesEqual(bytes, '&'));
            quotes = _mm_sub_epi8(quotes, bytesEqual(bytes, '"'));
            angles =
                _mm_sub_epi8(angles, bytesEqual(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), '>'));
        }
        growth += growthOf(u'&') * sumOf(ampersands) + growthOf(u'"') * sumOf(quotes) +
                  growthOf(u'<') * sumOf(angles);
    }
    return mayHaveSpecialsFrom(text, at) ? growth + growthFrom(text, at) : growth;
}

char16_t* writeEscapedFromSse2(char16_t* out, std::u16string_view text, std::size_t at) {
    const char16_t* const data = text.data();
    for (; at + 32 <= text.size(); at += 16) {
        const __m128i low = load(data + at);
        const __m128i high = load(data + at + 8);
        store(out, low);
        store(out + 8, high);
        const __m128i bytes = asBytes(low, high);
        Specials specials;
        specials.all = maskOf(specialBytes(bytes));
        if (specials.all == 0) {
            out += 16;
            continue;
        }
        specials.quotes = maskOf(bytesEqual(bytes, '"'));
        specials.less = maskOf(bytesEqual(bytes, '<'));
        specials.greater = maskOf(bytesEqual(bytes, '>'));
        std::size_t placed = 0;  // units of the group in their place
        for (std::uint32_t left = specials.all; left != 0; left &= left - 1) {
            const auto special = static_cast<std::size_t>(std::countr_zero(left));
            out = putEntity(out + (special - placed), specials, special);
            placed = special + 1;
            store(out, load(data + at + placed));
            store(out + 8, load(data + at + placed + 8));
        }
        out += 16 - placed;
    }
    if (mayHaveSpecialsFrom(text, at)) return writeEscapedFrom(out, text, at);
    return write(out, text.substr(at));
}

#endif

#if defined(LURRIN_AVX2)

#define LURRIN_AVX2_FUNCTION __attribute__((target("avx2")))

// Each entity as eight units, placed by bits 1 to 3 of its character: '"' 0x22, '&' 0x26, '<'
// 0x3c and '>' 0x3e give 1, 3, 6 and 7.
struct EntityByLowBits {
    std::array<std::array<char16_t, 8>, 8> units{};
    constexpr EntityByLowBits() {
        for (const char16_t c : std::u16string_view(u"&\"<>")) {
            const std::u16string_view entity = kEntities[kindOf(c)];
            for (std::size_t i = 0; i < entity.size(); ++i) units[(c >> 1) & 7][i] = entity[i];
        }
    }
};
constexpr EntityByLowBits kEntityByLowBits;

LURRIN_AVX2_FUNCTION __m256i load32(const char16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

LURRIN_AVX2_FUNCTION void store32(char16_t* at, __m256i units) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), units);
}

// Thirty-two units as bytes, in the order of the units within each 128-bit half: the first
// eight of each sixteen, then the last eight.
LURRIN_AVX2_FUNCTION __m256i asBytes32(__m256i low, __m256i high) {
    return _mm256_packus_epi16(low, high);
}

LURRIN_AVX2_FUNCTION __m256i bytesEqual32(__m256i bytes, char c) {
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

LURRIN_AVX2_FUNCTION std::uint32_t maskOf32(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

LURRIN_AVX2_FUNCTION std::size_t sumOf32(__m256i counts) {
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
}

// Looked up by a byte's low four bits: the special that has them, or else a value that no byte
// with those bits equals (0, and 1 for 0000); and how much longer that special's entity is. A
// byte from 0x80 up looks up 0 and so equals nothing.
LURRIN_AVX2_FUNCTION __m256i byLowBits(char c2, char c6, char c12, char c14, char otherwise) {
    return _mm256_setr_epi8(otherwise, 0, c2, 0, 0, 0, c6, 0, 0, 0, 0, 0, c12, 0, c14, 0, otherwise,
                            0, c2, 0, 0, 0, c6, 0, 0, 0, 0, 0, c12, 0, c14, 0);
}

LURRIN_AVX2_FUNCTION std::size_t growthFromAvx2(std::u16string_view text) {
    const char16_t* const data = text.data();
    const __m256i specials = byLowBits('"', '&', '<', '>', 1);
    const __m256i growths =
        byLowBits(static_cast<char>(growthOf(u'"')), static_cast<char>(growthOf(u'&')),
                  static_cast<char>(growthOf(u'<')), static_cast<char>(growthOf(u'>')), 0);
    // Each round adds at most 5 to a byte lane: 51 rounds still fit in one.
    constexpr int kRounds = 255 / 5;
    std::size_t growth = 0;
    std::size_t at = 0;
    while (at + 32 <= text.size()) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < kRounds && at + 32 <= text.size(); ++round, at += 32) {
            const __m256i bytes = asBytes32(load32(data + at), load32(data + at + 16));
            const __m256i special = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(specials, bytes), bytes);
            lanes = _mm256_add_epi8(lanes,
                                    _mm256_and_si256(special, _mm256_shuffle_epi8(growths, bytes)));
        }
        growth += sumOf32(lanes);
    }
    // SSE code after AVX code that left the upper halves set runs slowly until they are cleared.
    _mm256_zeroupper();
    return growth + growthFromSse2(text, at);
}

LURRIN_AVX2_FUNCTION char16_t* writeEscapedAvx2(char16_t* out, std::u16string_view text) {
    const char16_t* const data = text.data();
    std::size_t at = 0;
    for (; at + 64 <= text.size(); at += 32) {
        const __m256i low = load32(data + at);
        const __m256i high = load32(data + at + 16);
        store32(out, low);
        store32(out + 16, high);
        const __m256i bytes = asBytes32(low, high);
        const __m256i anySpecial =
            _mm256_or_si256(bytesEqual32(_mm256_or_si256(bytes, _mm256_set1_epi8(0x04)), '&'),
                            bytesEqual32(_mm256_or_si256(bytes, _mm256_set1_epi8(0x02)), '>'));
        if (_mm256_testz_si256(anySpecial, anySpecial)) {
            out += 32;
            continue;
        }
        // Back into the order of the units.
        const __m256i ordered = _mm256_permute4x64_epi64(bytes, 0xd8);
        const __m256i angles = bytesEqual32(_mm256_or_si256(ordered, _mm256_set1_epi8(0x02)), '>');
        const std::uint32_t all = maskOf32(_mm256_or_si256(
            angles, bytesEqual32(_mm256_or_si256(ordered, _mm256_set1_epi8(0x04)), '&')));
        const std::uint64_t quoteMask = maskOf32(bytesEqual32(ordered, '"'));
        const std::uint64_t angleMask = maskOf32(angles);
        // Where the next group goes, from the counts alone, so that it waits for no entity:
        // each special grows by 4, a quote by one more, an angle bracket by one less.
        const auto count = [](std::uint64_t mask) {
            return static_cast<std::size_t>(std::popcount(mask));
        };
        char16_t* const next =
            out + 32 + growthOf(u'&') * count(all) + count(quoteMask) - count(angleMask);
        std::size_t placed = 0;  // units of the group in their place
        for (std::uint32_t left = all; left != 0; left &= left - 1) {
            const auto special = static_cast<std::size_t>(std::countr_zero(left));
            out += special - placed;
            std::memcpy(out, kEntityByLowBits.units[(data[at + special] >> 1) & 7].data(),
                        sizeof kEntityByLowBits.units[0]);
            out += 5 + ((quoteMask >> special) & 1) - ((angleMask >> special) & 1);
            placed = special + 1;
            store32(out, load32(data + at + placed));
            store32(out + 16, load32(data + at + placed + 16));
        }
        out = next;
    }
    _mm256_zeroupper();
    return writeEscapedFromSse2(out, text, at);
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

// Each path's counting and writing, as one table that is filled once: a path this processor
// cannot run has the fastest one's code in its place.
struct PathCode {
    std::size_t (*growth)(std::u16string_view text);
    char16_t* (*write)(char16_t* out, std::u16string_view text);
};

std::size_t growthPlain(std::u16string_view text) {
    return growthFrom(text, 0);
}

char16_t* writePlain(char16_t* out, std::u16string_view text) {
    return writeEscapedFrom(out, text, 0);
}

#if defined(LURRIN_SSE2)
std::size_t growthSse2(std::u16string_view text) {
    return growthFromSse2(text, 0);
}

char16_t* writeSse2(char16_t* out, std::u16string_view text) {
    return writeEscapedFromSse2(out, text, 0);
}
#endif

const PathCode& codeOf(EscapePath path) {
    static const std::array<PathCode, 3> table = [] {
        std::array<PathCode, 3> code{};
        code.fill({growthPlain, writePlain});
#if defined(LURRIN_SSE2)
        code[1] = code[2] = {growthSse2, writeSse2};
#endif
#if defined(LURRIN_AVX2)
        if (hasAvx2()) code[2] = {growthFromAvx2, writeEscapedAvx2};
#endif
        return code;
    }();
    return table[static_cast<std::size_t>(path)];
}

}  // namespace

bool canRun(EscapePath path) {
    switch (path) {
        case EscapePath::Plain:
            return true;
        case EscapePath::Sse2:
#if defined(LURRIN_SSE2)
            return true;
#else
            return false;
#endif
        case EscapePath::Avx2:
#if defined(LURRIN_AVX2)
            return hasAvx2();
#else
            return false;
#endif
    }
    return false;
}

EscapePath fastestEscapePath() {
    static const EscapePath fastest = canRun(EscapePath::Avx2)   ? EscapePath::Avx2
                                      : canRun(EscapePath::Sse2) ? EscapePath::Sse2
                                                                 : EscapePath::Plain;
    return fastest;
}

const char* nameOf(EscapePath path) {
    switch (path) {
        case EscapePath::Plain:
            return "Plain";
        case EscapePath::Sse2:
            return "Sse2";
        case EscapePath::Avx2:
            return "Avx2";
    }
    return "?";
}

std::size_t escapedSize(std::u16string_view text, EscapePath path) {
    return text.size() + codeOf(path).growth(text);
}

char16_t* writeEscaped(char16_t* out, std::u16string_view text, EscapePath path) {
    return codeOf(path).write(out, text);
}

namespace {

// Makes `out` `size` units long and has `write` fill what lies past its old end. Where the
// library lets a string grow without filling it, that work is not done twice.
template <class Write>
void growAndWrite(std::u16string& out, std::size_t size, Write write) {
    const std::size_t from = out.size();
#if defined(__cpp_lib_string_resize_and_overwrite)
    out.resize_and_overwrite(size, [&](char16_t* data, std::size_t) {
        write(data + from);
        return size;
    });
#else
    out.resize(size);
    write(out.data() + from);
#endif
}

}  // namespace

void appendEscaped(std::u16string& out, std::u16string_view text, std::size_t escaped,
                   EscapePath path) {
    if (escaped == text.size()) {
        out.append(text);
        return;
    }
    growAndWrite(out, out.size() + escaped, [&](char16_t* at) { writeEscaped(at, text, path); });
}

std::u16string escapeAttribute(std::u16string_view text, EscapePath path) {
    const TextPiece piece{text, true};
    return joinPieces({&piece, 1}, path);
}

std::u16string joinPieces(std::span<const TextPiece> pieces, EscapePath path) {
    // The sizes of the few pieces a caller joins stay on the stack.
    constexpr std::size_t kOnTheStack = 16;
    std::array<std::size_t, kOnTheStack> fewSizes{};
    std::vector<std::size_t> manySizes(pieces.size() > kOnTheStack ? pieces.size() : 0);
    std::size_t* const sizes = manySizes.empty() ? fewSizes.data() : manySizes.data();
    std::size_t size = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        sizes[i] = pieces[i].escaped ? escapedSize(pieces[i].text, path) : pieces[i].text.size();
        size += sizes[i];
    }
    std::u16string out;
    growAndWrite(out, size, [&](char16_t* at) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::u16string_view text = pieces[i].text;
            at = sizes[i] == text.size() ? write(at, text) : writeEscaped(at, text, path);
        }
    });
    return out;
}

std::u16string escapeAttributeForReference(std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace lurrin
