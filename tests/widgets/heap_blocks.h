#pragma once

#include <cstddef>

// One implementation each, in linux/ and windows/.
namespace lurrin::testing_support {

// A block's own size as the C library counts it, so that a test that counts the memory it holds
// can free a block whatever asked for it.
std::size_t heapBlockSize(void* block);

}  // namespace lurrin::testing_support
