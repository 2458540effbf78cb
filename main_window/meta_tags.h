#pragma once

#include <string>
#include <string_view>

#include "text/html_escape.h"

namespace lurrin {

// The three meta elements, one a line, joined by CR LF with none after the last. Each input is
// escaped inside its attribute, with the given escaping path.
std::u16string composeMetaTags(std::u16string_view title, std::u16string_view description,
                               std::u16string_view keywords, EscapePath path = fastestEscapePath());

}  // namespace lurrin
