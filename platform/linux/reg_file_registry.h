#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/registry.h"

namespace lurrin::platform {

// Whether the current user may write a file; the registry asks it before granting write rights.
using WritableCheck = std::function<bool(const std::string& path)>;
bool currentUserMayWrite(const std::string& path);

// A read-only registry kept in a text file in the Windows registry export format. It stands
// in for the machine-wide registry where there is none.
class RegFileRegistry : public Registry {
public:
    explicit RegFileRegistry(std::string path, WritableCheck mayWrite = currentUserMayWrite);
    ~RegFileRegistry() override;

    Status RegOpenKeyExA(KeyHandle key, const char* subKey, std::uint32_t options,
                         std::uint32_t samDesired, KeyHandle* result) override;
    Status RegQueryValueExA(KeyHandle key, const char* valueName, std::uint32_t* reserved,
                            std::uint32_t* type, std::uint8_t* data,
                            std::uint32_t* dataSize) override;
    Status RegCloseKey(KeyHandle key) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lurrin::platform
