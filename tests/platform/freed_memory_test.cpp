#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace lurrin::platform {
namespace {

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Called through a volatile pointer, so that the compiler cannot drop a block it sees unused.
void* (*volatile allocate)(std::size_t) = std::malloc;

char* touchedBlock(std::size_t size) {
    auto* block = static_cast<char*>(allocate(size));
    if (block != nullptr) std::memset(block, 1, size);
    return block;
}

TEST(FreedMemory, LongTextsThatCameAndWentAreGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator keeps freed blocks aside, out of the C library's";
#endif
    // As after a paste of a long text, Generate and Clear: a freed block a little larger makes
    // the C library serve the next ones from its heap, and a block still alive above them keeps
    // the heap from shrinking from its top (too large to come from a hole below).
    constexpr std::size_t kBlock = 20u << 20;
    constexpr long kAll = 5 * static_cast<long>(kBlock);
    std::free(touchedBlock(kBlock + (1u << 20)));
    const long before = residentBytes();
    std::vector<char*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(touchedBlock(kBlock));
    char* const alive = touchedBlock(1u << 20);
    for (char* block : blocks) std::free(block);
    const long held = residentBytes();
    ASSERT_GT(held - before, kAll * 8 / 10) << "the freed blocks were given back at once";

    returnFreedMemory();
    EXPECT_LT(residentBytes() - before, kAll / 10);
    std::free(alive);
}

}  // namespace
}  // namespace lurrin::platform
