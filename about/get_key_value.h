#pragma once

#include <string>

#include "platform/registry.h"

namespace lurrin {

// Reads one registry value as text: strings as they are (expandable ones expanded), double
// words as decimal. False, with KeyVal emptied, when the key or value is missing or cannot be
// read, when its data is longer than 1024 bytes, or when it is of another type.
bool GetKeyValue(platform::Registry& registry, platform::KeyHandle KeyRoot,
                 const std::u16string& KeyName, const std::u16string& SubKeyRef,
                 std::u16string& KeyVal);

}  // namespace lurrin
