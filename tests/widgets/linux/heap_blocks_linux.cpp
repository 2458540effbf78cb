/*
 * Answers with malloc_usable_size(), which may exceed the size asked for.
 */
#include "heap_blocks.h"

#include <malloc.h>

namespace lurrin::testing_support {

std::size_t heapBlockSize(void* block) {
    return malloc_usable_size(block);
}

}  // namespace lurrin::testing_support
