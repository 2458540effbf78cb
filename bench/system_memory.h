#pragma once

// What the benchmarks ask the system about memory. One implementation each, in linux/ and
// windows/.
namespace lurrin::bench {

// Where the heap takes a large block from: pages mapped afresh for each, page-faulted by whoever
// writes them first, or the pages it kept from what was freed.
enum class HeapPages { New, Reused };

// Sets it outright; false where the allocator cannot be told.
bool takeLargeBlocksFrom(HeapPages pages);

// This process's resident memory, in MiB; 0 where it cannot be read.
double residentMiB();

}  // namespace lurrin::bench
