#include "platform/freed_memory.h"

namespace lurrin::platform {

void returnFreedMemory() {
    // Nothing to do: the Windows heap takes blocks this large straight from the system and gives
    // them back as soon as they are freed.
}

}  // namespace lurrin::platform
