/*
 * Stands in for the registry in tests: a test fills `keys`, and the code under test opens, queries
 * and closes through the platform interface. An open stores a pointer to the key's values in
 * `open_` under a new handle, a query finds them by that handle, and a close removes the entry.
 * Each call is logged before its outcome is decided, so failed calls show in `calls` too.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace lurrin::testing_support {

struct StoredValue {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

// Adds no closing zero: "abc" is stored as 3 bytes, and a test that wants the zero stored puts it
// in `bytes`.
inline StoredValue stringValue(const std::string& bytes, std::uint32_t type = platform::kRegSz) {
    return {type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// A registry in memory that answers as Windows does and records every call in order.
class FakeRegistry : public platform::Registry {
public:
    std::map<std::string, std::map<std::string, StoredValue>> keys;  // below HKEY_LOCAL_MACHINE
    std::optional<platform::Status> openResult;  // forces the open's answer, e.g. access denied
    // Forces the size that a successful query gives back, as a registry that misreports might.
    std::optional<std::uint32_t> reportedSize;
    bool queryThrows = false;  // as a text conversion that fails between the open and the close
    std::vector<std::string> calls;
    // The access rights asked for, one entry for each open, in the order of the opens in `calls`.
    std::vector<std::uint32_t> masks;

    platform::Status RegOpenKeyExA(platform::KeyHandle root, const char* subKey, std::uint32_t,
                                   std::uint32_t samDesired, platform::KeyHandle* result) override {
        calls.push_back(std::string("open ") + subKey);
        masks.push_back(samDesired);
        *result = 0;
        // The forced answer comes before the root and the name are looked at, and leaves the
        // handle 0.
        if (openResult) return *openResult;
        if (root != platform::kHKeyLocalMachine) return platform::kErrorInvalidHandle;
        const auto key = keys.find(subKey);
        if (key == keys.end()) return platform::kErrorFileNotFound;
        // Points into `keys`, where adding other keys does not move it; erasing this key while it
        // is open would leave it dangling.
        open_[nextHandle_] = &key->second;
        *result = nextHandle_++;
        return platform::kErrorSuccess;
    }

    platform::Status RegQueryValueExA(platform::KeyHandle key, const char* valueName,
                                      std::uint32_t*, std::uint32_t* type, std::uint8_t* data,
                                      std::uint32_t* dataSize) override {
        // Logs the size as passed in, before it is overwritten, so `dataSize` must not be null.
        calls.push_back(std::string("query ") + valueName + " " + std::to_string(*dataSize));
        if (queryThrows) throw std::runtime_error("the text cannot be converted");
        const auto found = open_.find(key);
        if (found == open_.end()) return platform::kErrorInvalidHandle;
        const auto value = found->second->find(valueName);
        if (value == found->second->end()) return platform::kErrorFileNotFound;
        const auto size = static_cast<std::uint32_t>(value->second.data.size());
        if (type) *type = value->second.type;
        // With 10 bytes stored and room for 4, the caller gets 10 back and no data. Without a
        // buffer this is skipped and the query succeeds with the size.
        if (data && *dataSize < size) {
            *dataSize = size;
            return platform::kErrorMoreData;
        }
        // An empty value may have a null data pointer, which memcpy must not be given.
        if (data && size > 0) std::memcpy(data, value->second.data.data(), size);
        *dataSize = reportedSize.value_or(size);
        return platform::kErrorSuccess;
    }

    platform::Status RegCloseKey(platform::KeyHandle key) override {
        calls.push_back("close " + std::to_string(key));
        // Erasing gives 1 or 0, so closing a handle twice is an invalid handle the second time.
        return open_.erase(key) ? platform::kErrorSuccess : platform::kErrorInvalidHandle;
    }

    std::size_t openKeys() const { return open_.size(); }

private:
    std::map<platform::KeyHandle, std::map<std::string, StoredValue>*> open_;
    // Starts at 1 and only rises, so 0 is never an open key and a closed handle is not given out
    // again.
    platform::KeyHandle nextHandle_ = 1;
};

}  // namespace lurrin::testing_support
