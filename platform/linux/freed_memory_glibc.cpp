#include "platform/freed_memory.h"

#include <malloc.h>

namespace lurrin::platform {

void returnFreedMemory() {
    // glibc serves blocks of tens of megabytes from its heap once one of them has been freed,
    // and its heap shrinks only from the top: freed blocks below a live one stay resident.
    malloc_trim(0);
}

}  // namespace lurrin::platform
