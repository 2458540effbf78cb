#pragma once

#include <string>

namespace lurrin {

// A whole number in decimal digits, as the system's general format writes it.
template <class Integer>
std::u16string decimalText(Integer value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace lurrin
