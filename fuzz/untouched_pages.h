#pragma once

#include <cstddef>
#include <string_view>

namespace lurrin::fuzz {

// A large run of bytes that costs no memory while nothing reads it: readable pages of zeros,
// mapped but never touched. Empty when they cannot be mapped. Linux's own, in linux/.
class UntouchedPages {
public:
    explicit UntouchedPages(std::size_t size);
    ~UntouchedPages();
    UntouchedPages(const UntouchedPages&) = delete;
    UntouchedPages& operator=(const UntouchedPages&) = delete;

    std::string_view bytes() const { return bytes_; }

private:
    std::string_view bytes_;
};

}  // namespace lurrin::fuzz
