/*
 * Opens a registry key, queries one value into a fixed buffer and converts the bytes to text
 * according to their type. The steps form one && chain, so the first failure skips the rest. The
 * key handle lives in a guard object whose destructor closes it, and the caller's string is
 * assigned only after the chain has ended.
 */
#include "about/get_key_value.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text_encoding.h"
#include "text/decimal.h"

namespace lurrin {

namespace {

using namespace platform;

constexpr std::uint32_t kBufferSize = 1024;

// The string the query returned, without the one terminating NUL it is stored with.
std::u16string stringData(const std::uint8_t* data, std::uint32_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Removes one NUL at most: "ab" stored with two keeps one, and data stored without any stays
    // whole.
    if (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
    return fromAnsiCodePage(bytes);
}

bool textOf(std::uint32_t type, const std::uint8_t* data, std::uint32_t size,
            std::u16string& text) {
    switch (type) {
        case kRegSz:
            text = stringData(data, size);
            return true;
        case kRegExpandSz:
            text = expandEnvironmentStrings(stringData(data, size));
            return true;
        case kRegDword:
            // Checked first, because the next lines read exactly four bytes.
            if (size != 4) return false;
            // The lowest byte comes first: 10 27 00 00 in hexadecimal gives 0x2710, shown as
            // 10000. Casting before the shift keeps a high last byte out of the sign bit.
            text = decimalText(static_cast<std::uint32_t>(data[0]) |
                               static_cast<std::uint32_t>(data[1]) << 8 |
                               static_cast<std::uint32_t>(data[2]) << 16 |
                               static_cast<std::uint32_t>(data[3]) << 24);
            return true;
        default:
            return false;
    }
}

// Closes the key however the reader leaves, also when a text conversion throws.
class ClosedOnLeaving {
public:
    explicit ClosedOnLeaving(Registry& registry) : registry_(registry) {}
    // A copy would close the same handle a second time.
    ClosedOnLeaving(const ClosedOnLeaving&) = delete;
    ClosedOnLeaving& operator=(const ClosedOnLeaving&) = delete;
    ~ClosedOnLeaving() { registry_.RegCloseKey(key); }

    KeyHandle key = 0;

private:
    Registry& registry_;
};

}  // namespace

bool GetKeyValue(Registry& registry, KeyHandle KeyRoot, const std::u16string& KeyName,
                 const std::u16string& SubKeyRef, std::u16string& KeyVal) {
    ClosedOnLeaving opened(registry);
    std::uint32_t type = 0;
    std::array<std::uint8_t, kBufferSize> buffer{};
    std::uint32_t size = kBufferSize;
    std::u16string text;

    // Read rights only: a standard user may read, but not write, the machine's keys.
    const bool read =
        registry.RegOpenKeyExA(KeyRoot, toAnsiCodePage(KeyName).c_str(), 0, kKeyRead,
                               &opened.key) == kErrorSuccess &&
        registry.RegQueryValueExA(opened.key, toAnsiCodePage(SubKeyRef).c_str(), nullptr, &type,
                                  buffer.data(), &size) == kErrorSuccess &&
        size <= kBufferSize && textOf(type, buffer.data(), size, text);

    // Conversion works on a local string, so KeyVal keeps its old content if an exception leaves
    // earlier.
    KeyVal = read ? std::move(text) : std::u16string();
    return read;
}

}  // namespace lurrin
