#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/registry.h"

namespace lurrin::platform {

// Whether the current user may write a file; the registry asks it before granting write rights.
using WritableCheck = std::function<bool(const std::string& path)>;
bool currentUserMayWrite(const std::string& path);

// Where the registry file is, and what to say about the choice, if anything.
struct RegFileLocation {
    std::string path;
    std::string note;  // a line for standard error, without the program's name; may be empty
};
using RegFileLocator = std::function<RegFileLocation()>;

// machine.reg in the program's folder when it is a file there, else the system's file. A
// machine.reg there that is not a file is passed over with a note saying so.
RegFileLocation besideTheProgramOr(const std::string& programFolder, const std::string& systemPath);

// A read-only registry kept in a text file in the Windows registry export format. It stands
// in for the machine-wide registry where there is none. The file is looked for, and read
// again if it is another file or has been modified, each time a key is opened, so that a key
// sees the file as it is then; a handle keeps the keys it was opened on. What is wrong with
// the file goes to standard error, once for as long as it stays so.
class RegFileRegistry : public Registry {
public:
    explicit RegFileRegistry(std::string path, WritableCheck mayWrite = currentUserMayWrite);
    RegFileRegistry(RegFileLocator locate, WritableCheck mayWrite);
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
