/*
 * Asks the C runtime how large a block from malloc is.
 */
#include "heap_blocks.h"

#include <malloc.h>

namespace lurrin::testing_support {

std::size_t heapBlockSize(void* block) {
    return _msize(block);
}

}  // namespace lurrin::testing_support
