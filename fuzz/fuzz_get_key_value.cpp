// GetKeyValue against a registry that answers anything: any result codes, any type, and a
// size that may be the truth, larger than the buffer, or a lie about the bytes written. The
// fake writes no more than the caller said its buffer holds, as Windows does; AddressSanitizer
// sees any read past the caller's buffer on the stack. The answer must follow from what the
// registry said, a failure must leave no text behind, and the key must be closed once.
//
// Input, little-endian:
//   byte 0      open: bits 0-2 the result (kStatuses), bit 7 HKEY_CURRENT_USER for the root
//   byte 1      query: bits 0-2 the result, bit 3 "answers as Windows does" (see query below)
//   bytes 2-5   the value's type
//   bytes 6-9   the size reported back when not answering as Windows does
//   byte 10     the key handle the open gives, above 0x1000
//   bytes 11-12 the lengths of KeyName and SubKeyRef in UTF-16 code units, which follow
//   the rest    the value's data
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "about/get_key_value.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"

namespace {

using namespace lurrin::platform;
using lurrin::fuzz::hex;

constexpr std::uint32_t kBufferSize = 1024;  // the longest data GetKeyValue must read
constexpr std::array<Status, 8> kStatuses{
    kErrorSuccess,  kErrorFileNotFound,       kErrorAccessDenied,     kErrorInvalidHandle,
    kErrorMoreData, 1 /* invalid function */, 87 /* bad parameter */, -1};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Past the end, zeros.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= std::uint32_t{byte()} << shift;
        return value;
    }
    std::u16string units(std::size_t count) {
        std::u16string text;
        for (std::size_t i = 0; i < count && at_ < size_; ++i) {
            const std::uint8_t low = byte();
            text += static_cast<char16_t>(low | byte() << 8);
        }
        return text;
    }
    std::string_view rest() const {
        return {reinterpret_cast<const char*>(data_ + at_), size_ - at_};
    }
    void skipRest() { at_ = size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class AnyRegistry : public Registry {
public:
    KeyHandle root = 0;
    Status openStatus = kErrorSuccess;
    KeyHandle handle = 0;
    Status queryStatus = kErrorSuccess;
    bool likeWindows = true;
    std::uint32_t type = 0;
    std::uint32_t reportedSize = 0;
    std::string_view data;

    int opens = 0, queries = 0, closes = 0;
    std::string openedName, queriedName;
    std::uint32_t offered = 0;   // the buffer size GetKeyValue said it had
    std::uint32_t written = 0;   // bytes written into that buffer
    std::uint32_t answered = 0;  // the size given back
    Status queryResult = 0;
    KeyHandle closed = 0;

    Status RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t options,
                         std::uint32_t samDesired, KeyHandle* result) override {
        ++opens;
        FUZZ_CHECK(key == root && subKey && result);
        FUZZ_CHECK_MSG(options == 0 && samDesired == kKeyRead, std::to_string(samDesired));
        openedName = subKey;
        *result = openStatus == kErrorSuccess ? handle : 0;
        return openStatus;
    }

    Status RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t* reserved,
                            std::uint32_t* typeOut, std::uint8_t* dataOut,
                            std::uint32_t* dataSize) override {
        ++queries;
        FUZZ_CHECK(key == handle && valueName && !reserved && typeOut && dataOut && dataSize);
        queriedName = valueName;
        offered = *dataSize;
        FUZZ_CHECK_MSG(offered >= kBufferSize, std::to_string(offered));
        queryResult = query(typeOut, dataOut, dataSize);
        answered = *dataSize;
        return queryResult;
    }

    Status RegCloseKey(KeyHandle key) override {
        ++closes;
        closed = key;
        return key == handle ? kErrorSuccess : kErrorInvalidHandle;
    }

private:
    // At most *dataSize bytes, whatever size is then given back.
    void write(std::uint8_t* out, std::uint32_t room) {
        written = static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), room));
        if (written > 0) std::memcpy(out, data.data(), written);
    }

    Status query(std::uint32_t* typeOut, std::uint8_t* out, std::uint32_t* dataSize) {
        if (!likeWindows) {
            *typeOut = type;
            write(out, *dataSize);
            *dataSize = reportedSize;
            return queryStatus;
        }
        // A value that is missing, or cannot be read, gives nothing but the result.
        if (queryStatus != kErrorSuccess) return queryStatus;
        *typeOut = type;
        const auto size = static_cast<std::uint32_t>(data.size());
        // Too long: the buffer's contents are undefined, here the first bytes of the data.
        const Status status = size > *dataSize ? kErrorMoreData : kErrorSuccess;
        write(out, *dataSize);
        *dataSize = size;
        return status;
    }
};

// The name as the -A functions get it: UTF-8, '?' for half a character, up to a NUL.
std::string ansiName(const std::u16string& name) {
    const std::string converted = lurrin::fuzz::toUtf8(name, U'?');
    return converted.substr(0, converted.find('\0'));
}

std::u16string decimal(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // For expandable strings: names to find, one with a value that is not UTF-8.
    setenv("LURRIN_FUZZ_DIR", "/opt/caf\xC3\xA9", 1);
    setenv("LURRIN_FUZZ_ODD", "\xFF%LURRIN_FUZZ_DIR%\xE2\x82", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Input input(bytes, size);
    AnyRegistry registry;
    const std::uint8_t open = input.byte();
    const std::uint8_t query = input.byte();
    registry.root = open & 0x80 ? kHKeyCurrentUser : kHKeyLocalMachine;
    registry.openStatus = kStatuses[open & 7];
    registry.queryStatus = kStatuses[query & 7];
    registry.likeWindows = (query & 8) != 0;
    registry.type = input.word();
    registry.reportedSize = input.word();
    registry.handle = 0x1000 + KeyHandle{input.byte()};
    const std::size_t nameLength = input.byte();
    const std::size_t subKeyLength = input.byte();
    const std::u16string keyName = input.units(nameLength);
    const std::u16string subKeyRef = input.units(subKeyLength);
    registry.data = input.rest();
    input.skipRest();

    std::u16string keyVal = u"left by the caller";
    const bool read = lurrin::GetKeyValue(registry, registry.root, keyName, subKeyRef, keyVal);

    const bool opened = registry.openStatus == kErrorSuccess;
    FUZZ_CHECK(registry.opens == 1 && registry.closes == 1);
    FUZZ_CHECK_MSG(registry.queries == (opened ? 1 : 0), "a key that did not open was queried");
    // The handle the open gave, or the 0 a failed open leaves, as Windows leaves it.
    FUZZ_CHECK(registry.closed == (opened ? registry.handle : 0));
    FUZZ_CHECK_MSG(registry.openedName == ansiName(keyName), hex(registry.openedName));
    FUZZ_CHECK_MSG(!opened || registry.queriedName == ansiName(subKeyRef),
                   hex(registry.queriedName));

    const std::uint32_t type = registry.type;
    const std::uint32_t answered = registry.answered;
    const bool readable =
        opened && registry.queryResult == kErrorSuccess && answered <= kBufferSize &&
        (type == kRegSz || type == kRegExpandSz || (type == kRegDword && answered == 4));
    FUZZ_CHECK_MSG(read == readable, "type " + std::to_string(type) + ", size " +
                                         std::to_string(answered) + ", result " +
                                         std::to_string(registry.queryResult));
    if (!read) {
        FUZZ_CHECK_MSG(keyVal.empty(), hex(keyVal));
        return 0;
    }
    FUZZ_CHECK_MSG(lurrin::fuzz::isWellFormedUtf16(keyVal), hex(keyVal));
    // The text is known where the registry wrote at least the bytes it then said it has; past
    // those, the buffer holds whatever it held before.
    if (registry.written < answered) return 0;
    const std::string_view value = registry.data.substr(0, answered);
    std::u16string expected;
    if (type == kRegDword) {
        expected = decimal(value);
    } else {
        // One terminating NUL is the string's own; converting is text_encoding's business.
        std::string_view text = value;
        if (text.ends_with('\0')) text.remove_suffix(1);
        expected = fromAnsiCodePage(text);
        if (type == kRegExpandSz) expected = expandEnvironmentStrings(expected);
    }
    FUZZ_CHECK_MSG(keyVal == expected, "type " + std::to_string(type) + ", data " + hex(value) +
                                           "\ngot:      " + hex(keyVal) +
                                           "\nexpected: " + hex(expected));
    return 0;
}
