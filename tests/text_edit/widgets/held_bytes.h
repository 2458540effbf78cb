#pragma once

#include <cstddef>

namespace lurrin::testing_support {

// The bytes held through operator new, counted by the replacements in held_bytes.cpp, so that a
// test can see a buffer outlive the text it held.
std::ptrdiff_t heldBytes();

}  // namespace lurrin::testing_support
