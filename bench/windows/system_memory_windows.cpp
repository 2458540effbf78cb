#include <windows.h>
// After <windows.h>, whose types it uses.
#include <psapi.h>

#include "bench/system_memory.h"

namespace lurrin::bench {

// The C runtime's heap has no setting for where its large blocks come from.
bool takeLargeBlocksFrom(HeapPages /*pages*/) {
    return false;
}

double residentMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.WorkingSetSize) / (1 << 20);
}

}  // namespace lurrin::bench
