/*
 * Maps private, read-only zero pages that take no memory until touched; bytes_ is set only when
 * mmap succeeds, and an empty view is not unmapped.
 */
#include <sys/mman.h>

#include "fuzz/untouched_pages.h"

namespace lurrin::fuzz {

UntouchedPages::UntouchedPages(std::size_t size) {
    void* pages =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages != MAP_FAILED) bytes_ = std::string_view(static_cast<const char*>(pages), size);
}

UntouchedPages::~UntouchedPages() {
    if (!bytes_.empty()) munmap(const_cast<char*>(bytes_.data()), bytes_.size());
}

}  // namespace lurrin::fuzz
