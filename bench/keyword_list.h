#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lurrin::bench {

enum class Specials { Some, None };

// A keyword list as a user would paste it, cut to exactly `units` UTF-16 code units. With
// Specials::Some, one phrase in eight carries a '"' pair and an '&', so the escaping path runs
// a few times per kilobyte; with Specials::None it never does.
inline std::u16string keywordList(std::size_t units, Specials specials) {
    constexpr std::u16string_view kPlain = u"web design, seo, html, ";
    constexpr std::u16string_view kSpecial = u"\"web design\", seo & sem, html, ";
    std::u16string text;
    text.reserve(units + kSpecial.size());
    for (std::size_t phrase = 0; text.size() < units; ++phrase) {
        const bool special = specials == Specials::Some && phrase % 8 == 7;
        text.append(special ? kSpecial : kPlain);
    }
    text.resize(units);
    return text;
}

}  // namespace lurrin::bench
