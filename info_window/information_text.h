#pragma once

#include <string>

namespace lurrin {

// The guide to meta tags that the information window shows, with CR LF line breaks.
std::u16string informationText();

}  // namespace lurrin
