#pragma once

#include <string>
#include <string_view>

namespace lurrin {

// Makes a text safe inside a double-quoted HTML attribute value, so that a browser shows
// exactly what the user typed.
std::u16string escapeAttribute(std::u16string_view text);

// The three meta elements, one a line, joined by CR LF with none after the last.
std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords);

}  // namespace lurrin
