#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "bench/system_memory.h"

namespace lurrin::bench {

// glibc's own thresholds move as large blocks come and go, so that whether a block is mapped
// afresh would depend on what ran before; both settings are set outright instead.
bool takeLargeBlocksFrom(HeapPages pages) {
    constexpr int kMapFrom = 128 << 10;
    if (pages == HeapPages::New) {
        return mallopt(M_MMAP_MAX, 1 << 16) == 1 && mallopt(M_MMAP_THRESHOLD, kMapFrom) == 1 &&
               mallopt(M_TRIM_THRESHOLD, kMapFrom) == 1;
    }
    return mallopt(M_MMAP_MAX, 0) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
}

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}  // namespace lurrin::bench
