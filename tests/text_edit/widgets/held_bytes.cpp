// In a file of their own, so that the compiler never sees a replaced operator new and
// operator delete inlined together at a call site and takes their malloc and free for a mismatch.
#include "held_bytes.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "heap_blocks.h"

namespace {
std::atomic<std::ptrdiff_t> held{0};

std::ptrdiff_t sizeOf(void* block) {
    return static_cast<std::ptrdiff_t>(lurrin::testing_support::heapBlockSize(block));
}
}  // namespace

std::ptrdiff_t lurrin::testing_support::heldBytes() {
    return held;
}

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    held += sizeOf(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    held -= sizeOf(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
